// The drill level on the whole game: its rewards, the stack it rebuilds, the first landing, and
// whole levels played by pointer input through the real physics until they complete.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "content/game/frame/DrillLevelFixture.h"
#include "content/game/frame/FrameFixture.h"
#include "game/ui/hud/SmashCamController.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/ConfettiBehaviour.h"
#include "game/world/DummyPlayerCharacter.h"

namespace {

namespace GB = Game::Scripts::Behaviours;
using Game::Scripts::Controllers::UpgradeController;
using Game::Scripts::Enums::UpgradeType;
using GB::DrillLevelBehaviour;
using FrameTest::DrillLevel;

// The expected rewards follow two slopes: 5 x (E + 1) up to E = 5, then 25 x (E + 1) from E = 6,
// so the step from 30 to 175 is intended. E = 12 lies past the table and checks that the second
// slope goes on: 13 x 25 = 325.
TEST(DrillReward, FollowsTheEarningTable) {
  const int rewards[9] = {5, 10, 15, 20, 25, 30, 175, 200, 225};
  for (int e = 0; e < 9; ++e) EXPECT_EQ(DrillLevelBehaviour::RewardFor(e), rewards[e]) << "E = " << e;
  EXPECT_EQ(DrillLevelBehaviour::RewardFor(12), 13 * 25);
}

// Rolls and breaks are raised by hand here, so the sum is exact. At E = 0 three rolls and two
// breaks pay (3 + 2) x 5 = 25; at E = 6 a single roll pays 175.
TEST_F(DrillLevel, RollsAndBreaksAddUpToTheScoreReportedAtTheLanding) {
  struct Case {
    int earning, rolls, breaks, score;
  };
  for (const Case c : {Case{0, 3, 2, 25}, Case{6, 1, 0, 175}}) {
    StartAt(c.earning, 1);
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < c.rolls; ++i) RaiseRoll();
    for (int i = 0; i < c.breaks; ++i) BreakObstacle(static_cast<std::size_t>(i));
    EXPECT_TRUE(scores.empty()) << "the score waits for the landing";
    // Raising Grounded stands in for the physical landing. The score must be there as soon as the
    // call returns, since no frame runs before the checks.
    GB::PlayerCharacterBehaviour::Grounded.Raise();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0], c.score) << "E = " << c.earning;
    EXPECT_EQ(Scenes().PerformanceValue(), c.score);
    EXPECT_EQ(level->PaidRolls(), c.rolls);
    EXPECT_EQ(level->PaidBreaks(), c.breaks);
    EXPECT_EQ(level->BrokenObstacles(), c.breaks);
    // Both cases share one fixture, so the score of the first must go or the second would find two
    // entries.
    scores.clear();
  }
}

TEST_F(DrillLevel, AnEarningUpgradeBeforeTheLaunchRebuildsTheStackForTheNewLevel) {
  StartAt(0, 1);
  ASSERT_EQ(level->StackAtLaunch(), 6);
  // The handles are copied before the upgrade because the level replaces its own list when it
  // rebuilds. They then show whether the old obstacles were really destroyed.
  std::vector<Engine::Handle<GB::Ketterfall::ObstacleBehaviour>> old = level->Obstacles();
  auto* upgrades = UpgradeController::Instance();
  upgrades->Upgrade(UpgradeType::Earning);
  EXPECT_EQ(level->StackAtLaunch(), 10);
  // The old obstacles are checked only after one frame has run, while the new stack size is
  // already visible straight after the upgrade.
  RunFrames(1);
  for (const auto& obstacle : old) EXPECT_FALSE(obstacle.Exists()) << "the old stack is gone";
  // This name comes from the E = 1 stack, after the first rebuild. Two more upgrades reach E = 3,
  // where the count is back to 6, so only the obstacle's name can show the change of tier.
  const std::string plank = ObstacleNames().front();

  upgrades->Upgrade(UpgradeType::Earning);
  upgrades->Upgrade(UpgradeType::Earning);
  ASSERT_EQ(level->StackAtLaunch(), 6);
  EXPECT_NE(ObstacleNames().front(), plank) << "E = 3 builds the next tier";
  // The new obstacles pay at the new level; the stack stands on the spawner.
  BreakObstacle(0);
  // One break at E = 3 pays 5 x (3 + 1) = 20. A level that kept the reward of E = 0 would give 5.
  EXPECT_EQ(level->MoneyGainedOnLevel(), 20);
  EXPECT_EQ(level->Obstacles().front()->GetTransform().Parent(), &level->obstacleSpawner->GetTransform());
}

// The first landing closes the account: one roll at E = 0 makes 5, and neither the second Grounded
// nor the later break may change that sum or add a second score.
TEST_F(DrillLevel, ASecondLandingReachesNoHandlerAndBreaksAfterTheFirstPayNothing) {
  StartAt(0, 1);
  RaiseRoll();
  GB::PlayerCharacterBehaviour::Grounded.Raise();
  GB::PlayerCharacterBehaviour::Grounded.Raise();
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0], 5);
  BreakObstacle(0);
  EXPECT_EQ(level->MoneyGainedOnLevel(), 5);
  EXPECT_EQ(level->PaidBreaks(), 0);
  // One replay started: one overlay after the 2 s wait.
  RunFrames(150);
  // The 150 frames make 2.5 s at 1/60 s each, enough to pass the wait. A second landing that got
  // through would show up here as a second overlay.
  EXPECT_EQ(World().FindAll<::UI::Controllers::SmashCamController>().size(), 1u);
  EXPECT_EQ(level->smashCam->priority, DrillLevelBehaviour::REPLAY_CAMERA_PRIORITY);
}

TEST_F(DrillLevel, APlayedLevelLandsReplaysTwiceAndCompletesWithSuccessAfterTheSecondReplay) {
  StartAt(0, 1);
  auto* confetti = GB::ConfettiBehaviour::Instance();
  ASSERT_NE(confetti, nullptr);
  // Launches are compared as a difference, so the test does not depend on the counter starting at
  // zero.
  const int launchesBefore = confetti->Launches();
  EXPECT_EQ(level->smashCam->priority, 0);
  EXPECT_EQ(level->smashCam2->priority, 0);

  bool firstReplayCameraOnAir = false, secondReplayCameraOnAir = false, overlayDuringReplay = false;
  int replaysWhenCompleted = -1;
  // The number of finished replays is caught inside the event. Read after the loop, it could no
  // longer tell whether completion came before or after the second landing.
  GB::LevelBehaviour::Completed.Subscribe([&](bool) { replaysWhenCompleted = replaysFinished; });
  const Engine::Vector2 point(540, 960);
  Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
  Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
  const double pressedAt = Engine::Time::TimeSinceStart();
  bool released = false;
  for (int frame = 0; frame < 1500 && completions.empty(); ++frame) {
    // The release is timed on the game clock rather than by counting frames, and the flag makes
    // sure that only one Up event is pushed.
    if (!released && Engine::Time::TimeSinceStart() - pressedAt >= 2.5) {
      Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
      released = true;
    }
    World().RunFrame();
    // The camera priorities change during the run, so they are sampled after each frame and
    // latched into flags. Requiring the other camera at 0 shows that the two replays never count
    // as on air together.
    if (replaysFinished == 0 && level->smashCam->priority == 50 && level->smashCam2->priority == 0) {
      firstReplayCameraOnAir = true;
      if (auto* overlay = level->SmashCamOverlay(); overlay && overlay->IsOpen()) overlayDuringReplay = true;
    }
    if (replaysFinished == 1 && level->smashCam2->priority == 50 && level->smashCam->priority == 0) secondReplayCameraOnAir = true;
  }
  // Comparing the whole list covers three failures at once: no completion within 1500 frames, a
  // completion reported as a failure, and more than one completion.
  ASSERT_EQ(completions, std::vector<bool>{true});
  EXPECT_EQ(replaysWhenCompleted, 2) << "completed by the second replay's landing";
  EXPECT_TRUE(firstReplayCameraOnAir);
  EXPECT_TRUE(secondReplayCameraOnAir);
  EXPECT_TRUE(overlayDuringReplay);
  EXPECT_EQ(confetti->Launches(), launchesBefore + 1);
  const auto systems = level->Owner().GetComponentsInChildren<Engine::ParticleSystem>();
  ASSERT_FALSE(systems.empty()) << "the level brings confetti around its stack";
  for (auto* system : systems) EXPECT_GT(system->ParticleCount(), 0);

  // The flight paid: a 2.5 s hold gives rolls, the whole stack broke, the score is that money.
  EXPECT_GE(level->PaidRolls(), 2);
  EXPECT_EQ(level->BrokenObstacles(), level->StackAtLaunch());
  // Paid breaks may exceed the number of broken obstacles, so this is a lower bound and the score
  // below is built from the paid count.
  EXPECT_GE(level->PaidBreaks(), level->BrokenObstacles());
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0], level->MoneyGainedOnLevel());
  EXPECT_EQ(scores[0], 5 * (level->PaidRolls() + level->PaidBreaks()));

  // A few more frames let the overlay go away and also show that no third replay finishes after
  // completion.
  RunFrames(5);
  EXPECT_TRUE(World().FindAll<::UI::Controllers::SmashCamController>().empty()) << "the overlay is unmounted";
  EXPECT_EQ(replaysFinished, 2);
}

// Each earning level 0 to 12 at each height 1, 10 and 30, on the level entries in turn: every
// play ends with a completed level, or fails after a bounded number of frames.
TEST_F(DrillLevel, EveryLevelEntryPlaysToCompletionAtEveryEarningAndHeight) {
  int play = 0;
  for (int earning = 0; earning <= 12; ++earning)
    for (int height : {1, 10, 30}) {
      // All 39 plays (13 earning levels x 3 heights) run on one fixture, so the lists are emptied
      // first; the checks below expect exactly one completion and one score per play.
      completions.clear();
      scores.clear();
      // The play counter is not reset for a new earning level, so the entry moves on with every
      // play and the heights do not stay tied to the same entries.
      StartAt(earning, height, play++);
      ASSERT_NE(level, nullptr);
      const std::string tag = Scenes().CurrentLevelEntry()->id;
      const int stack = level->StackAtLaunch();
      EXPECT_EQ(stack, GB::ObstacleSpawner::CountFor(earning));
      ASSERT_TRUE(PlayHolding(2.5, 3000)) << tag << " at E = " << earning << ", H = " << height << " never completed";
      EXPECT_EQ(completions, std::vector<bool>{true});
      ASSERT_EQ(scores.size(), 1u);
      // Two thirds of the stack, written without division so nothing is rounded away. A stack of 6
      // needs 4 broken (12 >= 12), a stack of 10 needs 7 (21 >= 20).
      EXPECT_GE(3 * level->BrokenObstacles(), 2 * stack) << tag << " at E = " << earning << ", H = " << height << ": most of the stack broke";
      EXPECT_GE(level->PaidRolls(), 2) << tag << " at E = " << earning << ", H = " << height;
      EXPECT_EQ(scores[0], DrillLevelBehaviour::RewardFor(earning) * (level->PaidRolls() + level->PaidBreaks()));
    }
}

}  // namespace

namespace {

// Progress far past ordinary play: every earning level to 60, and heights to 1000 at two earning
// levels. One case plays one level on each level entry, so the cases run side by side under ctest.
struct Reach {
  int earning;
  int height;
};

class DrillLevelReach : public FrameTest::DrillLevel, public ::testing::WithParamInterface<Reach> {};

TEST_P(DrillLevelReach, EveryLevelEntryCompletesAndPaysForABreakWithinAMinute) {
  const Reach reach = GetParam();
  for (int entry = 0; entry < 4; ++entry) {
    completions.clear();
    scores.clear();
    StartAt(reach.earning, reach.height, entry);
    ASSERT_NE(level, nullptr);
    const std::string where = Scenes().CurrentLevelEntry()->id + " at E = " + std::to_string(reach.earning) +
                              ", H = " + std::to_string(reach.height);
    const int stack = level->StackAtLaunch();
    // At high earning levels the spawner's maxObstacles limits the stack, so the plain count
    // formula holds only below that cap.
    EXPECT_EQ(stack, std::min(GB::ObstacleSpawner::CountFor(reach.earning), level->obstacleSpawner->maxObstacles)) << where;
    // The unscaled clock is used so that a change of the time scale during the play does not alter
    // the measured length.
    const double startedAt = Engine::Time::UnscaledTime();
    // 60 s of 1/60 s frames bound the play; a level that needs longer fails here.
    ASSERT_TRUE(PlayHolding(2.5, 3600)) << where << " never completed";
    EXPECT_LT(Engine::Time::UnscaledTime() - startedAt, 60.0) << where;
    EXPECT_EQ(completions, std::vector<bool>{true}) << where;
    EXPECT_GE(level->PaidBreaks(), 1) << where << ": the flight ended in the stack";
    ASSERT_EQ(scores.size(), 1u) << where;
    // A row of the progress table, printed for the record.
    std::printf("reach E=%d H=%d entry=%s stack=%d paidBreaks=%d paidRolls=%d money=%d\n", reach.earning, reach.height,
                Scenes().CurrentLevelEntry()->id.c_str(), stack, level->PaidBreaks(), level->PaidRolls(), scores[0]);
  }
}

// 61 cases, all at height 1, so that only the earning level varies.
std::vector<Reach> EarningReach() {
  std::vector<Reach> cases;
  for (int earning = 0; earning <= 60; ++earning) cases.push_back({earning, 1});
  return cases;
}

// Two earning levels at eight heights give 16 cases. Height 1 repeats two cases of the other list,
// which is harmless because each suite has its own prefix.
std::vector<Reach> HeightReach() {
  std::vector<Reach> cases;
  for (int earning : {0, 12})
    for (int height : {1, 10, 30, 60, 100, 200, 500, 1000}) cases.push_back({earning, height});
  return cases;
}

// GoogleTest needs names that are unique within a suite and made of letters, digits and
// underscores, for example E12_H1000.
std::string ReachName(const ::testing::TestParamInfo<Reach>& info) {
  return "E" + std::to_string(info.param.earning) + "_H" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(EarningLevels, DrillLevelReach, ::testing::ValuesIn(EarningReach()), ReachName);
INSTANTIATE_TEST_SUITE_P(HeightLevels, DrillLevelReach, ::testing::ValuesIn(HeightReach()), ReachName);

}  // namespace
