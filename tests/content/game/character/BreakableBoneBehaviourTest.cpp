// A bone's break animation plays at its own pace against real time, whatever the game's time
// scale, and ends on its last pose.
#include <memory>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "game/character/BreakableBoneBehaviour.h"
#include "support/FrameLoop.h"

namespace {

using Behaviours::BreakableBoneBehaviour;

// Sets up a one-second break animation on a small object tree and plays it through the breakable
// bone component, which steps the timeline player itself. Play switches the player to manual
// updates, and world frames then carry the pose from identity to `snapped`. FinishedAnimating
// reports the end once. The tests measure that end against real time and restart a running
// animation.
struct BreakFixture {
  std::unique_ptr<Engine::Runtime> runtime = Engine::Runtime::Create({});
  // Members are initialised in the order they are declared and these references all reach into the
  // runtime, so `runtime` must stay first.
  Engine::World& world = runtime->GetWorld();
  Engine::SceneObject& node = world.CreateObject("ShinBreak");
  // The clip's keys address this child by the path "Upper", so the two names must match.
  Engine::SceneObject& half = world.CreateObject("Upper", &node.GetTransform());
  Engine::TimelinePlayer& director = node.AddComponent<Engine::TimelinePlayer>();
  BreakableBoneBehaviour& breakable = node.AddComponent<BreakableBoneBehaviour>();
  const Engine::Quaternion snapped = Engine::Euler(40, 0, 0);

  BreakFixture() {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->AddRotationKey("Upper", 0, Engine::IdentityRotation());
    clip->AddRotationKey("Upper", 1.0f, snapped);
    director.clip = clip;
    breakable.director = Engine::Handle<Engine::TimelinePlayer>(&director);
    world.RunFrame();
  }
};

TEST(BreakableBone, FinishesAfterDurationOverCustomTimeScaleOfRealTimeEvenWhileTheGameIsSlowed) {
  struct Case {
    float customTimeScale;
    double timeScale;
    double realSeconds;
  };
  // The expected time is the clip's one second divided by customTimeScale: 1 / 2 gives 0.5 and 1 /
  // 0.5 gives 2. The game's time scale must not enter: in the second case it would stretch 0.5
  // seconds to 5.
  for (const Case& c : {Case{2, 1, 0.5}, Case{2, 0.1, 0.5}, Case{1, 0.25, 1.0}, Case{0.5, 1, 2.0}}) {
    SCOPED_TRACE(testing::Message() << c.customTimeScale << " at time scale " << c.timeScale);
    BreakFixture f;
    f.breakable.customTimeScale = c.customTimeScale;
    Engine::Time::SetTimeScale(c.timeScale);
    int finished = 0;
    bool lastPoseOnFinish = false;
    // The event is static and shared by all breakable bones, so the handler checks who sent it.
    // The pose is read inside the handler to prove that it was applied before the announcement.
    BreakableBoneBehaviour::FinishedAnimating.Subscribe([&](BreakableBoneBehaviour& b) {
      EXPECT_EQ(&b, &f.breakable);
      ++finished;
      lastPoseOnFinish = Engine::AngleBetween(f.half.GetTransform().LocalRotation(), f.snapped) < 1e-3f;
    });
    f.breakable.Play();
    EXPECT_EQ(f.director.updateMode, Engine::TimelineUpdateMode::Manual);
    const double started = Engine::Time::RealtimeSinceStartup();
    while (finished == 0 && Engine::Time::RealtimeSinceStartup() - started < 10) f.world.RunFrame();
    EXPECT_EQ(finished, 1);
    // The frame that applies the last pose comes one frame after the time is up, give or take the
    // rounding of the summed frame times.
    EXPECT_NEAR(Engine::Time::RealtimeSinceStartup() - started, c.realSeconds, 2.5 / 60);
    EXPECT_TRUE(lastPoseOnFinish);
    EXPECT_FALSE(f.breakable.IsPlaying());
    ::Testing::RunFrames(f.world, 30);
    EXPECT_EQ(finished, 1) << "once per Play";
  }
}

TEST(BreakableBone, PlayAgainStartsOverFromTheFirstPose) {
  BreakFixture f;
  int finished = 0;
  BreakableBoneBehaviour::FinishedAnimating.Subscribe([&](BreakableBoneBehaviour&) { ++finished; });
  f.breakable.Play();
  ::Testing::RunFrames(f.world, 30);
  const float halfway = Engine::AngleBetween(f.half.GetTransform().LocalRotation(), Engine::IdentityRotation());
  // At a pace of 1, thirty frames are about half the clip, some 20 of its 40 degrees.
  EXPECT_GT(halfway, 10.0f);
  f.breakable.Play();
  f.world.RunFrame();
  // The first frame after Play shows the first key again, not a pose one step further on.
  EXPECT_LT(Engine::AngleBetween(f.half.GetTransform().LocalRotation(), Engine::IdentityRotation()), 1e-3f);
  ::Testing::RunFrames(f.world, 90);
  // The interrupted run reports nothing; only the second one reaches its end.
  EXPECT_EQ(finished, 1);
}

}  // namespace
