// The game root and level sequencing driven through whole levels on a real runtime.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "content/game/frame/FrameFixture.h"
#include "game/frame/GameController.h"
#include "game/frame/SaveEvent.h"
#include "game/ui/feedback/Vibrator.h"
#include "game/world/ConfettiBehaviour.h"
#include "services/ads/OV_AdUtility.h"
#include "game/frame/GameProgressHooks.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/hub/Ostravane.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "support/FrameLoop.h"

namespace {

using namespace Game::Scripts;
using Controllers::GameController;
using Controllers::SceneController;
using Tarnwick::Ostravane::Production::OV_AdUtility;
using Tarnwick::Ostravane::Production::Ostravane;
using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;

// The process id keeps test processes that run side by side out of each other's folders. Leftovers
// under the same name are removed, but the folder itself is not created here; only its path is
// returned.
std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kf-frame-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

class GameFlow : public FrameTest::GameFixture {
 protected:
  // The game as the boot leaves it for analytics: the fan-out up and recording into a fresh
  // folder, the game's progress hooks in.
  void StartGameWithAnalytics(const std::string& name) {
    // The order matters: the world must exist before the adapters are configured on it, and the
    // adapters and hooks are in place before the analytics manager starts, so that its events land
    // in this test's folder.
    StartGame();
    records = FreshFolder(name);
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    Sdk::Adapters::Configure(World(), records, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    AnalyticBindings::InGameAnalyticsProvider::SetHooks(std::make_shared<Controllers::GameProgressHooks>());
    Ostravane::AnalyticManager().Initialize();
    Ostravane::AnalyticManager().EnableAnalytics();
    // Initialization may take some frames, so the helper waits for it; events raised by the test
    // afterwards then meet a running manager.
    ASSERT_TRUE(RunUntil([] { return Ostravane::AnalyticManager().IsInitialized(); }));
  }
  // The backend's "log_event" records of `name`, oldest first: each parameter as [key, type, value].
  std::vector<nlohmann::ordered_json> Logged(const std::string& name) {
    // Records may still be buffered, so they are flushed before the file is read. Without this a
    // freshly logged event could be missed.
    Sdk::Adapters::Current().FlushAll();
    std::vector<nlohmann::ordered_json> out;
    for (auto& line : Sdk::Records::ReadRecord(records, "firebase"))
      if (line["call"] == "log_event" && line["name"] == name) out.push_back(line["params"]);
    return out;
  }
  // The runtime is destroyed first, so the folder is removed only after the game that records into
  // it is gone. Tests without analytics leave the path empty and skip the removal.
  void TearDown() override {
    FrameTest::GameFixture::TearDown();
    if (!records.empty()) std::filesystem::remove_all(records);
  }

  std::filesystem::path records;

  // Completes the current level and closes its panel; returns the tag of the next level.
  void FinishLevel(bool success) {
    // The wait comes first because the level pointer is used right after it. Completing a level
    // opens the panel some frames later, and closing the panel is what lets the game move on, so a
    // test that skips the close stays on the ended level.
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
  // With no level completed the count is 0, which selects the first entry of the list.
  EXPECT_EQ(Scenes().CurrentLevelEntry()->id, "L01");
}

// The count is clamped before it is both stored and announced, so listeners get 0 and not -5. They
// are told even though the count of a fresh game is already 0.
TEST_F(GameFlow, NegativeCountIsStoredAsZeroAndAnnounced) {
  StartGame();
  std::vector<int> announced;
  GameController::CompletedLevelCountChanged.Subscribe([&](int v) { announced.push_back(v); });
  GameController::SetCompletedLevelCount(-5);
  // The default of 99 differs from the expected value, so this passes only if a 0 was really
  // written. The vibration test below uses a default of 1 for the same reason.
  EXPECT_EQ(Engine::Prefs::GetInt("CompletedLevelCount", 99), 0);
  EXPECT_EQ(announced, std::vector<int>{0});
}

TEST_F(GameFlow, VibrationSwitchTurnsHapticsOffAtOnceAndStoresZero) {
  StartGame();
  GameController::Instance()->SetVibrationEnabled(false);
  // Checked without running a frame: the switch must reach the haptics within the call itself.
  EXPECT_FALSE(Helpers::Vibrator::HapticsActive());
  EXPECT_EQ(Engine::Prefs::GetInt("VibrationEnabled", 1), 0);
  EXPECT_FALSE(GameController::Instance()->VibrationEnabled());
}

TEST_F(GameFlow, FocusLossAndPauseSaveEachTimeAndRegainingFocusDoesNot) {
  const auto dir = FreshFolder("save");
  StartGame(dir);
  int saves = 0;
  Events::SaveEvent::StartListening([&] { ++saves; });
  Engine::Prefs::SetInt("probe", 7);
  // The loss of focus alone must save and flush. The runtime is still alive when the second store
  // reads the folder, so the value cannot have got there through shutdown.
  World().BroadcastFocus(false);
  EXPECT_EQ(saves, 1);
  // Flushed: a reader of the folder sees the value and the inventory record.
  auto reader = Engine::PrefsStore::Open(dir, Engine::PrefsStore::OpenMode::Reader);
  ASSERT_TRUE(reader) << reader.message;
  EXPECT_EQ(reader.store->GetInt("probe"), 7);
  EXPECT_TRUE(reader.store->HasKey("vesk_inventory"));
  World().BroadcastPause(true);
  EXPECT_EQ(saves, 2);
  // Neither regaining focus nor leaving pause may save, so the count stays at the two saves made
  // on the way out.
  World().BroadcastFocus(true);
  World().BroadcastPause(false);
  EXPECT_EQ(saves, 2);
  // The runtime goes before its data folder, so that nothing it still does on shutdown meets a
  // deleted folder.
  runtime.reset();
  std::filesystem::remove_all(dir);
}

// The entry is the count modulo the list length: with three entries, 7 gives index 1 (b) and 3
// gives index 0 (a). An empty list has no valid index and throws.
TEST_F(GameFlow, LevelChoiceWrapsTheCountAroundTheList) {
  StartGame();
  auto& scenes = Scenes();
  scenes._levelList.resize(3);
  scenes._levelList[0].id = "a";
  scenes._levelList[1].id = "b";
  scenes._levelList[2].id = "c";
  EXPECT_EQ(scenes.GetLevelRefToLoad(7).id, "b");
  EXPECT_EQ(scenes.GetLevelRefToLoad(3).id, "a");
  scenes._levelList.clear();
  EXPECT_THROW(scenes.GetLevelRefToLoad(0), std::out_of_range);
}

TEST_F(GameFlow, SetLevelOrderReordersByIdAndRefusesUnknownIds) {
  StartGame();
  auto& scenes = Scenes();
  scenes._levelList = {{"a", {"A"}}, {"b", {"B"}}, {"c", {"C"}}};
  // The new order also selects: c is not named and drops out of the list.
  scenes.SetLevelOrder({"b", "a"});
  ASSERT_EQ(scenes.Levels().size(), 2u);
  EXPECT_EQ(scenes.Levels()[0].id, "b");
  EXPECT_EQ(scenes.Levels()[1].id, "a");
  // The known id before the unknown one must not take effect either. The list is still b, a
  // afterwards, so a refused order changes nothing.
  EXPECT_THROW(scenes.SetLevelOrder({"a", "zzz"}), std::invalid_argument);
  ASSERT_EQ(scenes.Levels().size(), 2u);
  EXPECT_EQ(scenes.Levels()[0].id, "b");
}

TEST_F(GameFlow, SuccessCountsTheLevelAndLoadsTheNextOnlyWhenThePanelCloses) {
  StartGameWithAnalytics("success");
  int ended = 0;
  SceneController::GameEnded.Subscribe([&](bool success) {
    EXPECT_TRUE(success);
    ++ended;
  });
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  // The score is passed before the level completes, because the panel shows the money known at
  // that point.
  Scenes().CurrentLevel()->PassScore(45);
  Scenes().CurrentLevel()->CompleteLevel(true);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 300));
  EXPECT_EQ(ended, 0) << "GameEnded is raised when the panel closes, not at completion";
  EXPECT_EQ(OpenPanel()->Model().EarnedMoney, 45);
  EXPECT_TRUE(OpenPanel()->Model().IsSuccess);

  // The game's own parameters first, then the progress ones it did not set; the backend takes
  // the "m_" metric as a number and everything else as text.
  const auto complete = Logged("GD_LevelComplete");
  ASSERT_EQ(complete.size(), 1u);
  // The parameters are checked by position, since their order is part of what is tested. For the
  // duration and the trigger only the key or type is checked, not the value.
  const auto& p = complete[0];
  ASSERT_EQ(p.size(), 6u) << p.dump();
  EXPECT_EQ(p[0], nlohmann::ordered_json::parse(R"(["LevelIndex", "string", "0"])"));
  EXPECT_EQ(p[1], nlohmann::ordered_json::parse(R"(["LevelTag", "string", "L01"])"));
  EXPECT_EQ(p[2][0], "m_LevelDuration");
  EXPECT_EQ(p[2][1], "double");
  EXPECT_EQ(p[3], nlohmann::ordered_json::parse(R"(["IsSuccess", "string", "1"])")) << "an integer, not a bool";
  EXPECT_EQ(p[4][0], "TriggerAction");
  EXPECT_EQ(p[5], nlohmann::ordered_json::parse(R"(["PrevOppLevelIndex", "string", "0"])"));

  OpenPanel()->Close();
  // No frame runs between the close and these checks, so GameEnded and the new count must both be
  // in place when Close returns. The next level loads over later frames.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(GameController::CompletedLevelCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L02"; }));
}

// The interstitial the game asks for after a level reaches the ad SDK, whose record shows it.
TEST_F(GameFlow, EveryEndedLevelAsksTheAdSdkForAnInterstitial) {
  const auto dir = FreshFolder("ads");
  Engine::RuntimeOptions options;
  options.dataDir = dir;
  std::string error;
  // The runtime is built by hand because the ad adapters must be configured before the boot scene
  // loads. The same folder holds the game's data and the SDK records.
  runtime = Engine::Runtime::Create(std::move(options), &error);
  ASSERT_TRUE(runtime) << error;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  Sdk::Adapters::Configure(World(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  Content::RegisterAll(World());
  World().LoadSceneNow(Content::BOOT_SCENE);
  const auto interstitialQuestions = [&] {
    Sdk::Adapters::Current().FlushAll();
    int n = 0;
    // The comparison adds 1 for each readiness question about an interstitial and 0 for any other
    // line.
    for (const auto& line : Sdk::Records::ReadRecord(dir, "mediation"))
      n += line["call"] == "is_ready" && line["format"] == "interstitial";
    return n;
  };
  // The controller is tested for null first: the boot scene runs before the main one, and
  // LevelReady would dereference a controller that is not there yet.
  ASSERT_TRUE(RunUntil([&] { return SceneController::Instance() && LevelReady(); }));
  EXPECT_EQ(interstitialQuestions(), 0) << "nothing asks before a level ends";
  FinishLevel(true);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L02"; }));
  // A lower bound, because one ended level may ask more than once. What matters is that the total
  // has grown by the end of each level.
  EXPECT_GE(interstitialQuestions(), 1);
  FinishLevel(true);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L03"; }));
  EXPECT_GE(interstitialQuestions(), 2);
  runtime.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(GameFlow, FailedLevelReplaysTheSameEntry) {
  StartGameWithAnalytics("failed");
  FinishLevel(false);
  // A failure leaves the count at 0, and since the count picks the entry, the same level is built
  // again.
  EXPECT_EQ(GameController::CompletedLevelCount(), 0);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevel()->Owner().Name() == "Level_L01"; }));
  const auto complete = Logged("GD_LevelComplete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete[0][3], nlohmann::ordered_json::parse(R"(["IsSuccess", "string", "0"])"));
}

// The second level passes no score, so the panel shows the 12 left from the first one: the score
// is carried over and not reset between levels.
TEST_F(GameFlow, LevelWithoutScoreEndsWithThePreviousScore) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  Scenes().CurrentLevel()->PassScore(12);
  FinishLevel(true);
  ASSERT_TRUE(RunUntil([&] { return LevelReady() && Scenes().CurrentLevelEntry()->id == "L02"; }));
  Scenes().CurrentLevel()->CompleteLevel(true);
  ASSERT_TRUE(RunUntil([&] { return OpenPanel() != nullptr; }, 300));
  EXPECT_EQ(OpenPanel()->Model().EarnedMoney, 12);
}

TEST_F(GameFlow, FirstTouchStartsTheStopwatchOnceAndReportsOnce) {
  StartGameWithAnalytics("touch");
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  auto* level = Scenes().CurrentLevel();
  RunFrames(30);
  // Half a second of untouched play adds nothing, so the stopwatch measures from the first touch
  // and not from the level's start.
  EXPECT_EQ(level->LevelDuration(), 0.0) << "no touch yet";
  Engine::Input::Push({Engine::PointerEvent::Kind::Down, {540, 1200}});
  RunFrames(1);
  Engine::Input::Push({Engine::PointerEvent::Kind::Up, {540, 1200}});
  RunFrames(59);
  const double afterOneSecond = level->LevelDuration();
  // The frame that handles the touch starts the stopwatch at zero, so only the 59 frames after it
  // count: 59/60 s, not a full second.
  EXPECT_NEAR(afterOneSecond, 59.0 / 60.0, 1e-6);
  Engine::Input::Push({Engine::PointerEvent::Kind::Down, {100, 100}});
  RunFrames(1);
  const auto touches = Logged("GD_LevelFirstTouch");
  // The second Down event must not be logged again, while the duration checked next keeps growing
  // from the first touch.
  EXPECT_EQ(touches.size(), 1u);
  EXPECT_GT(level->LevelDuration(), afterOneSecond) << "a second touch does not restart the stopwatch";
  ASSERT_FALSE(touches.empty());
  // The parameters between the tag and the last one are left open, so only the first two and the
  // last are checked by position.
  ASSERT_GE(touches[0].size(), 3u) << touches[0].dump();
  EXPECT_EQ(touches[0][0], nlohmann::ordered_json::parse(R"(["LevelIndex", "string", "0"])"));
  EXPECT_EQ(touches[0][1], nlohmann::ordered_json::parse(R"(["LevelTag", "string", "L01"])"));
  EXPECT_EQ(touches[0].back()[0], "PrevOppLevelIndex");
}

TEST_F(GameFlow, SuccessLaunchesConfettiBeforeCompletedAndFailureDoesNot) {
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  auto* confetti = Behaviours::ConfettiBehaviour::Instance();
  // The start value of -1 tells an event that has not been raised from one raised with zero
  // launches.
  int launchesAtCompleted = -1;
  Behaviours::LevelBehaviour::Completed.Subscribe([&](bool) { launchesAtCompleted = confetti->Launches(); });
  Scenes().CurrentLevel()->CompleteLevel(false);
  EXPECT_EQ(launchesAtCompleted, -1) << "Completed is raised on a later frame, even with no delay";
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
  // The launch happens inside CompleteLevel, before any frame. The event follows within two
  // frames, and its handler must already see that launch.
  EXPECT_EQ(confetti->Launches(), 1);
  RunFrames(2);
  EXPECT_EQ(launchesAtCompleted, 1);
}

TEST_F(GameFlow, DoAfterInitializedRunsAtOnceAfterStartUp) {
  StartGame();
  int calls = 0;
  GameController::Instance()->DoAfterInitialized([&] { ++calls; });
  // No frame is run, so the callback must have been called directly and not queued.
  EXPECT_EQ(calls, 1);
}

// The level's end is saved at once: a process killed right after it finds the level counted
// and the inventory written.
TEST(GameFlowCrash, KilledAfterALevelEndsKeepsTheLevelAndTheInventory) {
  const auto dir = FreshFolder("crash");
  // The game runs in a child process so that it can be killed without ending the test. The runtime
  // is created after the fork, so the parent holds no copy of it and later reads only what reached
  // the disk.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      Engine::RuntimeOptions options;
      options.dataDir = dir;
      auto runtime = Engine::Runtime::Create(std::move(options));
      // Distinct exit codes tell the parent how far the child got: 10 for no runtime, 11 for no
      // panel within 600 frames, 12 if it outlived the kill. Using _exit keeps the child from
      // running the parent's exit handlers.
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
      for (int i = 0; i < 600 && !panel; ++i) {
        world.RunFrame();
        for (auto* p : world.FindAll<Game::Scripts::UI::Controllers::GameOverPanelController>())
          if (p->IsOpen()) panel = p;
      }
      if (!panel) ::_exit(11);
      // Closing the panel ends the level and runs the handlers before it returns. The kill comes
      // straight after, so no later frame or destructor can do the saving.
      panel->Close();
      ::kill(::getpid(), SIGKILL);
    }
    ::_exit(12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Death by signal is the expected end. Any normal exit means that the scenario was not reached,
  // and its code is printed.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  auto reader = Engine::PrefsStore::Open(dir, Engine::PrefsStore::OpenMode::Reader);
  ASSERT_TRUE(reader) << reader.message;
  EXPECT_EQ(reader.store->GetInt("CompletedLevelCount"), 1);
  // The inventory must be written even when it holds nothing: one account with an empty list of
  // records.
  EXPECT_EQ(reader.store->GetString("vesk_inventory"), "{\"inventories\":[{\"id\":\"account\",\"records\":[]}]}");
  std::filesystem::remove_all(dir);
}

}  // namespace
