// The timeline player: evaluated by hand at set times, wrapped or held past its end, and
// advancing by itself only in a timed update mode.
#include <gtest/gtest.h>

#include "engine/animation/TimelinePlayer.h"
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::Testing {
namespace {

// Arm from 0° to 80° over 2 s, and a position track on the root.
std::shared_ptr<AnimationClip> Flip() {
  auto clip = ArmClip("flip", 2.0f, 0, 80, false);
  // Both tracks span the same 2 s, so the root's height is the arm's angle divided by 20 at each
  // moment: 80 / 20 = 4 at the end.
  clip->AddPositionKey("", 0, Vector3(0, 0, 0)).AddPositionKey("", 2, Vector3(0, 4, 0));
  return clip;
}

// One row: the wrap mode, the time set by hand and the arm angle it must give. The root's expected
// height is worked out from the same angle.
struct WrapCase {
  const char* name;
  TimelineWrapMode mode;
  double time;
  float armDegrees;
};

class TimelineEvaluate : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TimelineEvaluate, WritesThePoseOfTheSetTime) {
  const WrapCase& k = GetParam();
  World world;
  Rig rig(world);
  TimelinePlayer& player = rig.root.AddComponent<TimelinePlayer>();
  player.clip = Flip();
  player.updateMode = TimelineUpdateMode::Manual;
  player.wrapMode = k.mode;
  player.SetTime(k.time);
  player.Evaluate();
  EXPECT_LT(rig.ArmOffFrom(k.armDegrees), 0.01f);
  EXPECT_NEAR(rig.root.GetTransform().LocalPosition().y, k.armDegrees / 20.0f, 1e-4f);
  EXPECT_DOUBLE_EQ(player.GetTime(), k.time) << "a time set by hand is kept as given";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineEvaluate,
                         ::testing::Values(WrapCase{"Start", TimelineWrapMode::Hold, 0.0, 0},
                                           WrapCase{"Middle", TimelineWrapMode::Hold, 0.5, 20},
                                           WrapCase{"End", TimelineWrapMode::Hold, 2.0, 80},
                                           WrapCase{"HoldPastTheEnd", TimelineWrapMode::Hold, 3.5, 80},
                                           WrapCase{"LoopPastTheEnd", TimelineWrapMode::Loop, 2.5, 20},
                                           WrapCase{"LoopSecondPass", TimelineWrapMode::Loop, 5.0, 40}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TimelineManual, NothingAdvancesByItselfWhilePlaying) {
  World world;
  Rig rig(world);
  TimelinePlayer& player = rig.root.AddComponent<TimelinePlayer>();
  player.clip = Flip();
  player.updateMode = TimelineUpdateMode::Manual;
  player.SetTime(1.0);
  player.Play();
  // At 1.0 s the clip would put the arm at 40 degrees, so 5 shows whether anything was written.
  rig.arm.GetTransform().SetLocalRotation(Euler(5, 0, 0));
  RunFrames(world, 30);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.GetTime(), 1.0);
  EXPECT_LT(rig.ArmOffFrom(5), 0.01f) << "no pose is written without Evaluate";

  // Driven by hand, as a replay does: advance by the frame time, then evaluate.
  for (int i = 0; i < 30; ++i) {
    // Thirty steps from 1.0 s reach 1.5 s, where the arm stands at 60 degrees.
    player.SetTime(player.GetTime() + FRAME);
    player.Evaluate();
  }
  EXPECT_LT(rig.ArmOffFrom(60), 0.01f);
}

TEST(TimelineGameTime, AdvancesWhilePlayingAndHoldsOrLoopsAtTheEnd) {
  World world;
  Rig held(world);
  Rig looped(world);
  TimelinePlayer& hold = held.root.AddComponent<TimelinePlayer>();
  hold.clip = Flip();
  TimelinePlayer& loop = looped.root.AddComponent<TimelinePlayer>();
  loop.clip = Flip();
  loop.wrapMode = TimelineWrapMode::Loop;

  // Neither player sets an update mode, and the first sets no wrap mode, so this also pins the
  // defaults: game time and holding.
  RunFrames(world, 10);
  EXPECT_DOUBLE_EQ(hold.GetTime(), 0.0) << "not playing yet";
  hold.Play();
  loop.Play();
  RunFrames(world, 30);
  EXPECT_NEAR(hold.GetTime(), 0.5, 1e-9);
  EXPECT_LT(held.ArmOffFrom(20), 0.01f);

  RunFrames(world, 120);  // 2.5 s
  // When the player advances by itself, the stored time is held at 2.0 or folded to 0.5, unlike a
  // time set by hand. Reaching the end does not stop a holding player.
  EXPECT_DOUBLE_EQ(hold.GetTime(), 2.0);
  EXPECT_LT(held.ArmOffFrom(80), 0.01f);
  EXPECT_NEAR(loop.GetTime(), 0.5, 1e-9);
  EXPECT_LT(looped.ArmOffFrom(20), 0.01f);
  EXPECT_TRUE(hold.IsPlaying());
}

TEST(TimelineStop, ReturnsToTheStartAndWritesNothingMore) {
  World world;
  Rig rig(world);
  TimelinePlayer& player = rig.root.AddComponent<TimelinePlayer>();
  player.clip = Flip();
  player.Play();
  RunFrames(world, 30);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.GetTime(), 0.0);
  // A player still writing its start pose would turn the arm back to 0.
  rig.arm.GetTransform().SetLocalRotation(Euler(5, 0, 0));
  RunFrames(world, 10);
  EXPECT_LT(rig.ArmOffFrom(5), 0.01f);

  player.SetTime(1.0);
  player.Play();
  player.Pause();
  RunFrames(world, 10);
  EXPECT_DOUBLE_EQ(player.GetTime(), 1.0) << "paused keeps its time";
}

TEST(TimelineDuration, DefaultsToTheClipAndALongerOneHoldsTheClipsLastPose) {
  World world;
  Rig rig(world);
  TimelinePlayer& player = rig.root.AddComponent<TimelinePlayer>();
  // With neither a clip nor a duration set, the length is zero.
  EXPECT_DOUBLE_EQ(player.Duration(), 0.0);
  player.Evaluate();  // no clip: nothing happens
  player.clip = Flip();
  EXPECT_DOUBLE_EQ(player.Duration(), 2.0);
  // A duration set here replaces the clip's 2 s as the loop length. 3.0 s is past the clip but
  // inside the loop, so the last pose of 80 holds; 5.0 s folds to 1.0 s and gives 40.
  player.duration = 4.0;
  player.wrapMode = TimelineWrapMode::Loop;
  player.SetTime(3.0);
  player.Evaluate();
  EXPECT_LT(rig.ArmOffFrom(80), 0.01f);
  player.SetTime(5.0);
  player.Evaluate();
  EXPECT_LT(rig.ArmOffFrom(40), 0.01f);
}

TEST(TimelinePlayOnAwake, StartsWhenEnabled) {
  World world;
  Rig rig(world);
  // The object is inactive before the player is added, so the clip and playOnAwake are set before
  // the player is first enabled.
  rig.root.SetActive(false);
  TimelinePlayer& player = rig.root.AddComponent<TimelinePlayer>();
  player.clip = Flip();
  player.playOnAwake = true;
  EXPECT_FALSE(player.IsPlaying());
  rig.root.SetActive(true);
  EXPECT_TRUE(player.IsPlaying());
  RunFrames(world, 6);
  EXPECT_NEAR(player.GetTime(), 0.1, 1e-9);
}

}  // namespace
}  // namespace Engine::Testing
