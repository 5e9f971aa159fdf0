// The one owner of the time scale: the lowest request wins, one request ending leaves the others,
// and the impact's freeze and slowdown are timed in real time at any frame length.
#include "game/frame/TimeScaleController.h"

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace Game::Scripts::Controllers {
namespace {

using Engine::Testing::ClockedAt;

// Drives the time scale controller in worlds with a fixed frame length and reads the result from
// the engine's Time. The first test changes requests without running a frame, so each change has
// to take effect inside the call. The others run frames, because the impact moves from its freeze
// to its slowdown as real time passes.
TEST(TimeScaleOwner, TheLowestRequestWinsAndEndingOneLeavesTheOthers) {
  Engine::World world(ClockedAt(1.0 / 60.0));
  auto& time = world.CreateObject("time").AddComponent<TimeScaleController>();
  time.replayScale = 0.4f;
  time.SetReplaySlowMotion(true);
  // The replay's 0.4 is below 0.7, so it stays in force. The close-up's 0.1 then undercuts it, and
  // setting that channel to 1 gives the replay its 0.4 back.
  time.Set(TimeScaleChannel::CloseUp, 0.7f);
  EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::TimeScale()), 0.4f);
  time.Set(TimeScaleChannel::CloseUp, 0.1f);
  EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::TimeScale()), 0.1f);
  time.Set(TimeScaleChannel::CloseUp, 1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::TimeScale()), 0.4f) << "the replay still asks for its slow motion";
  time.EndImpact();
  EXPECT_FLOAT_EQ(static_cast<float>(Engine::Time::TimeScale()), 0.4f) << "ending the impact leaves the replay alone";
  time.SetReplaySlowMotion(false);
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0);
  time.Set(TimeScaleChannel::Replay, -3);
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0) << "clamped, never negative";
  time.ResetAll();
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0);
}

TEST(TimeScaleOwner, TheImpactFreezesThenSlowsForItsRealSecondsAtAnyFrameLength) {
  for (double frameLength : {1.0 / 60.0, 1.0 / 30.0, 0.007}) {
    SCOPED_TRACE(testing::Message() << "frames of " << frameLength << " s");
    Engine::World world(ClockedAt(frameLength));
    auto& time = world.CreateObject("time").AddComponent<TimeScaleController>();
    // The impact should last 0.1 + 0.3 = 0.4 real seconds, while game time advances by 0.3 x 0.5 =
    // 0.15 s.
    time.hitStopSeconds = 0.1f;
    time.impactScale = 0.5f;
    time.impactSeconds = 0.3f;
    world.RunFrame();
    time.PlayImpact();
    const double startedAt = Engine::Time::RealtimeSinceStartup();
    // A value of -1 means not seen yet. If a stage never ends, it stays negative and the checks
    // below fail instead of the loop running on.
    double frozenUntil = -1, slowUntil = -1;
    const double gameTimeAtStart = Engine::Time::TimeSinceStart();
    for (int i = 0; i < 1000 && slowUntil < 0; ++i) {
      world.RunFrame();
      const double scale = Engine::Time::TimeScale();
      const double elapsed = Engine::Time::RealtimeSinceStartup() - startedAt;
      if (frozenUntil < 0 && scale > 0) frozenUntil = elapsed;
      if (scale == 1) slowUntil = elapsed;
    }
    // The scale is sampled once a frame, so a change may be noticed up to one frame late; the 1e-9
    // absorbs rounding.
    EXPECT_NEAR(frozenUntil, 0.1, frameLength + 1e-9);
    EXPECT_NEAR(slowUntil, 0.4, frameLength + 1e-9);
    EXPECT_FALSE(time.ImpactPlaying());
    // Game time passed only in the slowed part, at half speed.
    EXPECT_NEAR(Engine::Time::TimeSinceStart() - gameTimeAtStart, 0.15, 2 * frameLength);
  }
}

TEST(TimeScaleOwner, EndingTheImpactEarlyRestoresFullSpeedAtOnce) {
  Engine::World world(ClockedAt(1.0 / 60.0));
  auto& time = world.CreateObject("time").AddComponent<TimeScaleController>();
  time.PlayImpact();
  world.RunFrame();
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0);
  time.EndImpact();
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0);
  // Runs one more second, in which a stage still pending would change the scale again.
  for (int i = 0; i < 60; ++i) world.RunFrame();
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0) << "no leftover of the impact comes back";
}

}  // namespace
}  // namespace Game::Scripts::Controllers
