// The game root and level sequencing driven through whole levels on a real runtime.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/GameController.h"
#include "game/frame/SaveEvent.h"
#include "game/ui/feedback/Vibrator.h"
#include "game/world/ConfettiBehaviour.h"
#include "services/ads/OV_AdUtility.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "support/FrameLoop.h"

namespace {

using namespace Game::Scripts;
using Controllers::GameController;
using Controllers::SceneController;
using Tarnwick::Ostravane::Production::OV_AdUtility;
using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;

// Returns a path under the temp directory without creating it. The process id keeps test programs
// running side by side apart, and leftovers under the same name are deleted first. The caller
// removes the folder when done.
std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kf-frame-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// Searches from the newest event back, so a repeated name yields its latest record, and null means
// it was never recorded. The pointer leads into the recorder's own list, so read it before the
// game runs on.
const Tarnwick::Ostravane::Production::RecordedAnalyticsEvent* LastEvent(const std::string& name) {
  const auto& events = OV_AnalyticsUtility::Recorded();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// Shows duplicates, which LastEvent cannot: it would return the newest of two reports just as it
// returns a single one.
int CountEvents(const std::string& name) {
  int n = 0;
  for (const auto& e : OV_AnalyticsUtility::Recorded()) n += e.name == name;
  return n;
}

class GameFlow : public FrameTest::GameFixture {
 protected:
  // Completes the current level and closes its panel; returns the tag of the next level.
  void FinishLevel(bool success) {
    // A failed ASSERT here leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
    Scenes().CurrentLevel()->CompleteLevel(success);
    ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 300));
    OpenPanel()->Close();
  }
};

TEST_F(GameFlow, FreshInstallStartsAtLevelZeroWithEverySwitchOn) {
  StartGame();
  EXPECT_EQ(GameController::CompletedLevelCount(), 0);
  auto* game = GameController::Instance();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsInitialized());
  EXPECT_TRUE(game->VibrationEnabled());
  EXPECT_TRUE(game->SfxEnabled());
  EXPECT_TRUE(game->MusicEnabled());
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  // No level completed means index 0, the first entry of the list.
  EXPECT_EQ(Scenes().CurrentLevelEntry()->id, "L01");
}

TEST_F(GameFlow, NegativeCountIsStoredAsZeroAndAnnounced) {
  StartGame();
  std::vector<int> announced;
  GameController::CompletedLevelCountChanged.Subscribe([&](int v) { announced.push_back(v); });
  GameController::SetCompletedLevelCount(-5);
  // The fallback of 99 tells a stored zero from a key that was never written.
  EXPECT_EQ(Engine::Prefs::GetInt("CompletedLevelCount", 99), 0);
  // Comparing the whole list proves one announcement, carrying the corrected 0 and not the -5
  // passed in.
  EXPECT_EQ(announced, std::vector<int>{0});
}

TEST_F(GameFlow, VibrationSwitchTurnsHapticsOffAtOnceAndStoresZero) {
  StartGame();
  GameController::Instance()->SetVibrationEnabled(false);
  EXPECT_FALSE(Helpers::Vibrator::HapticsActive());
  // The fallback is 1, so reading 0 proves the switch was really stored.
  EXPECT_EQ(Engine::Prefs::GetInt("VibrationEnabled", 1), 0);
  EXPECT_FALSE(GameController::Instance()->VibrationEnabled());
}

// Losing focus and pausing each save once, bringing the count to 1 and then 2; the two events for
// coming back leave it at 2.
TEST_F(GameFlow, FocusLossAndPauseSaveEachTimeAndRegainingFocusDoesNot) {
  const auto dir = FreshFolder("save");
  StartGame(dir);
  int saves = 0;
  Events::SaveEvent::StartListening([&] { ++saves; });
  // Set with no explicit save, so the reader below can find it only if the loss of focus wrote it
  // out.
  Engine::Prefs::SetInt("probe", 7);
  World().BroadcastFocus(false);
  EXPECT_EQ(saves, 1);
  // Flushed: a reader of the folder sees the value and the inventory record.
  auto reader = Engine::PrefsStore::Open(dir, Engine::PrefsStore::OpenMode::Reader);
  ASSERT_TRUE(reader) << reader.message;
  EXPECT_EQ(reader.store->GetInt("probe"), 7);
  EXPECT_TRUE(reader.store->HasKey("vesk_inventory"));
  World().BroadcastPause(true);
  EXPECT_EQ(saves, 2);
  World().BroadcastFocus(true);
  World().BroadcastPause(false);
  EXPECT_EQ(saves, 2);
  // The runtime works on this folder, so it is shut down before the folder is deleted.
  runtime.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(GameFlow, LevelChoiceWrapsTheCountAroundTheList) {
  StartGame();
  auto& scenes = Scenes();
  scenes._levelList.resize(3);
  scenes._levelList[0].id = "a";
  scenes._levelList[1].id = "b";
  scenes._levelList[2].id = "c";
  // The index is the count modulo the list size: 7 % 3 = 1 gives "b", and 3 % 3 = 0 starts over at
  // "a". An empty list has no valid index, hence the exception below.
  EXPECT_EQ(scenes.GetLevelRefToLoad(7).id, "b");
  EXPECT_EQ(scenes.GetLevelRefToLoad(3).id, "a");
  scenes._levelList.clear();
  EXPECT_THROW(scenes.GetLevelRefToLoad(0), std::out_of_range);
}

TEST_F(GameFlow, SetLevelOrderReordersByIdAndRefusesUnknownIds) {
  StartGame();
  auto& scenes = Scenes();
  scenes._levelList = {{"a", {"A"}}, {"b", {"B"}}, {"c", {"C"}}};
  // The order also selects: "c" is not named, so it drops out of the list.
  scenes.SetLevelOrder({"b", "a"});
  ASSERT_EQ(scenes.Levels().size(), 2u);
  EXPECT_EQ(scenes.Levels()[0].id, "b");
  EXPECT_EQ(scenes.Levels()[1].id, "a");
  // The known "a" comes before the unknown id, so an order applied piece by piece would leave "a"
  // in front. The checks after it show that a refused order changes nothing.
  EXPECT_THROW(scenes.SetLevelOrder({"a", "zzz"}), std::invalid_argument);
  ASSERT_EQ(scenes.Levels().size(), 2u);
  EXPECT_EQ(scenes.Levels()[0].id, "b");
}

TEST_F(GameFlow, SuccessCountsTheLevelAndLoadsTheNextOnlyWhenThePanelCloses) {
  StartGame();
  int ended = 0;
  SceneController::GameEnded.Subscribe([&](bool success) {
    EXPECT_TRUE(success);
    ++ended;
  });
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  // The score has to be passed before completion, as the panel shows the last score passed as the
  // money earned.
  Scenes().CurrentLevel()->PassScore(45);
  Scenes().CurrentLevel()->CompleteLevel(true);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 300));
  EXPECT_EQ(ended, 0) << "GameEnded is raised when the panel closes, not at completion";
  EXPECT_EQ(OpenPanel()->Model().EarnedMoney, 45);
  EXPECT_TRUE(OpenPanel()->Model().IsSuccess);

  const auto* complete = LastEvent("GD_LevelComplete");
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(complete->withProgress);
  const auto& items = complete->parameters.Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].first, "LevelIndex");
  // The index is the count of levels completed before this one, so the first level reports 0.
  EXPECT_EQ(std::get<std::int32_t>(items[0].second), 0);
  EXPECT_EQ(items[1].first, "LevelTag");
  EXPECT_EQ(std::get<std::string>(items[1].second), "L01");
  EXPECT_EQ(items[2].first, "m_LevelDuration");
  // Only the type is checked, as the length of the run is not the point here.
  EXPECT_TRUE(std::holds_alternative<double>(items[2].second));
  EXPECT_EQ(items[3].first, "IsSuccess");
  // The type is asserted first because std::get throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(items[3].second)) << "IsSuccess is an integer, not a bool";
  EXPECT_EQ(std::get<std::int32_t>(items[3].second), 1);

  // Closing raises GameEnded and counts the level inside the call: both checks below pass without
  // another frame.
  OpenPanel()->Close();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(GameController::CompletedLevelCount(), 1);
  // Readiness alone could still describe the level just finished, so the wait also asks for the
  // new entry's id.
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L02"; }));
  // The whole list is compared, so a second request for the same level end would fail here.
  EXPECT_EQ(OV_AdUtility::InterstitialRequests(), std::vector<std::string>{""});
}

TEST_F(GameFlow, FailedLevelReplaysTheSameEntry) {
  StartGame();
  FinishLevel(false);
  EXPECT_EQ(GameController::CompletedLevelCount(), 0);
  // The count stayed at 0, so the same index is chosen again and the level object carries the
  // first entry's name.
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevel()->Owner().Name() == "Level_L01"; }));
  const auto* complete = LastEvent("GD_LevelComplete");
  ASSERT_NE(complete, nullptr);
  // Item 3 is IsSuccess, as in the success case above, and a failure is reported as 0.
  EXPECT_EQ(std::get<std::int32_t>(complete->parameters.Items()[3].second), 0);
}

TEST_F(GameFlow, LevelWithoutScoreEndsWithThePreviousScore) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  // This score goes to the first level only. The second completes without one, yet its panel shows
  // 12, so the last score outlives the level that received it.
  Scenes().CurrentLevel()->PassScore(12);
  FinishLevel(true);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L02"; }));
  Scenes().CurrentLevel()->CompleteLevel(true);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 300));
  EXPECT_EQ(OpenPanel()->Model().EarnedMoney, 12);
}

TEST_F(GameFlow, FirstTouchStartsTheStopwatchOnceAndReportsOnce) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  auto* level = Scenes().CurrentLevel();
  RunFrames(30);
  EXPECT_EQ(level->LevelDuration(), 0.0) << "no touch yet";
  // Pushed input waits for the next frame, so each push is followed by a run of frames that takes
  // it in.
  Engine::Input::Push({Engine::PointerEvent::Kind::Down, {540, 1200}});
  RunFrames(1);
  Engine::Input::Push({Engine::PointerEvent::Kind::Up, {540, 1200}});
  RunFrames(59);
  const double afterOneSecond = level->LevelDuration();
  // The frame that takes in the touch only starts the stopwatch; the 59 after it are measured,
  // which gives 59/60 s and not a full second.
  EXPECT_NEAR(afterOneSecond, 59.0 / 60.0, 1e-6);
  Engine::Input::Push({Engine::PointerEvent::Kind::Down, {100, 100}});
  RunFrames(1);
  EXPECT_EQ(CountEvents("GD_LevelFirstTouch"), 1);
  EXPECT_GT(level->LevelDuration(), afterOneSecond) << "a second touch does not restart the stopwatch";
  const auto* touch = LastEvent("GD_LevelFirstTouch");
  ASSERT_EQ(touch->parameters.Items().size(), 2u);
  EXPECT_EQ(std::get<std::int32_t>(touch->parameters.Items()[0].second), 0);
  EXPECT_EQ(std::get<std::string>(touch->parameters.Items()[1].second), "L01");
}

TEST_F(GameFlow, SuccessLaunchesConfettiBeforeCompletedAndFailureDoesNot) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  auto* confetti = Behaviours::ConfettiBehaviour::Instance();
  // Minus one means Completed has not been raised, which keeps that case apart from one raised
  // with zero launches.
  int launchesAtCompleted = -1;
  Behaviours::LevelBehaviour::Completed.Subscribe([&](bool) { launchesAtCompleted = confetti->Launches(); });
  Scenes().CurrentLevel()->CompleteLevel(false);
  EXPECT_EQ(launchesAtCompleted, -1) << "Completed is raised on a later frame, even with no delay";
  // Completion with no delay still waits for a later frame, and two frames are enough for it to
  // arrive.
  RunFrames(2);
  EXPECT_EQ(launchesAtCompleted, 0);
  EXPECT_EQ(confetti->Launches(), 0);
}

TEST_F(GameFlow, SuccessLaunchesConfettiBeforeCompletedIsRaised) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  auto* confetti = Behaviours::ConfettiBehaviour::Instance();
  int launchesAtCompleted = -1;
  Behaviours::LevelBehaviour::Completed.Subscribe([&](bool) { launchesAtCompleted = confetti->Launches(); });
  Scenes().CurrentLevel()->CompleteLevel(true);
  // The launch happens inside CompleteLevel, before any frame runs, while Completed comes later.
  // That is why the handler already counts one launch.
  EXPECT_EQ(confetti->Launches(), 1);
  RunFrames(2);
  EXPECT_EQ(launchesAtCompleted, 1);
}

TEST_F(GameFlow, DoAfterInitializedRunsAtOnceAfterStartUp) {
  StartGame();
  int calls = 0;
  GameController::Instance()->DoAfterInitialized([&] { ++calls; });
  // No frame runs in between: once start-up is over, the callback is called directly instead of
  // being queued.
  EXPECT_EQ(calls, 1);
}

// The level's end is saved at once: a process killed right after it finds the level counted
// and the inventory written.
TEST(GameFlowCrash, KilledAfterALevelEndsKeepsTheLevelAndTheInventory) {
  const auto dir = FreshFolder("crash");
  // The game runs in a child process so that it can be killed outright while the parent survives
  // to inspect the files. SIGKILL cannot be caught, so no destructor or exit handler gets to save
  // anything late.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      Engine::RuntimeOptions options;
      options.dataDir = dir;
      auto runtime = Engine::Runtime::Create(std::move(options));
      // The child reports through its exit code: 10 for no runtime, 11 for a panel that never
      // opened, 12 for outliving the kill. Using _exit skips the exit handlers inherited from the
      // test program.
      if (!runtime) ::_exit(10);
      auto& world = runtime->GetWorld();
      Content::RegisterAll(world);
      world.LoadSceneNow(Content::MAIN_SCENE);
      SceneController::GameEnded.Subscribe([](bool) {
        // Right after the game root's own handler: die without any clean-up.
      });
      ::Testing::RunUntil(world, [&] { return SceneController::Instance()->CurrentLevel() != nullptr; }, 600);
      SceneController::Instance()->CurrentLevel()->CompleteLevel(true);
      Game::Scripts::UI::Controllers::GameOverPanelController* panel = nullptr;
      // Runs at most 600 frames and stops at the first open panel, so a level that never ends
      // cannot hang the child.
      for (int i = 0; i < 600 && !panel; ++i) {
        world.RunFrame();
        for (auto* p : world.FindAll<Game::Scripts::UI::Controllers::GameOverPanelController>())
          if (p->IsOpen()) panel = p;
      }
      if (!panel) ::_exit(11);
      // Closing the panel is what ends the level, and the kill follows directly. Whatever the
      // parent finds on disk was therefore written during this call or earlier.
      panel->Close();
      ::kill(::getpid(), SIGKILL);
    }
    ::_exit(12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Only death by signal counts. A normal exit means the child stopped at one of its own checks,
  // and the message shows which code it gave.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  auto reader = Engine::PrefsStore::Open(dir, Engine::PrefsStore::OpenMode::Reader);
  ASSERT_TRUE(reader) << reader.message;
  EXPECT_EQ(reader.store->GetInt("CompletedLevelCount"), 1);
  // The inventory is written even with no records in it, so the exact text is compared and not
  // just the presence of the key.
  EXPECT_EQ(reader.store->GetString("vesk_inventory"), "{\"inventories\":[{\"id\":\"account\",\"records\":[]}]}");
  std::filesystem::remove_all(dir);
}

}  // namespace
