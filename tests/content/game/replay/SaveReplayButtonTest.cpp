// The game-over panel's "Save replay" button: hidden without a crash to save, starts one save per
// tap, shows the progress and then where the picture went or why it was not saved, and leaves the
// collect button and the closing as they were.
#include <gtest/gtest.h>

#include "game/replay/CrashSharing.h"
#include "game/replay/SaveReplayButton.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "content/game/ui/panels/PanelTestWorld.h"

namespace {

using Game::Replay::CrashSaveStatus;
using Game::Scripts::UI::Controllers::GameOverPanelController;
using Vesk::UIModule::UISystem;

// Drives the game-over panel's save button with a fake saver that writes no picture. Save only
// counts the call and enters the Saving phase; the tests then put later phases into status by hand
// and run frames for the button to show them. Open mounts the panel and finds the button, so it
// must come before Line, which reads through that pointer.
class FakeSaver final : public Game::Replay::ICrashSaver {
 public:
  bool HasCrash() const override { return hasCrash; }
  void Save() override {
    ++saves;
    status = {CrashSaveStatus::Phase::Saving, 0, 0, {}, {}};
  }
  CrashSaveStatus Status() override { return status; }

  bool hasCrash = true;
  int saves = 0;
  CrashSaveStatus status;
};

class SaveReplay : public PanelTest::PanelWorld {
 protected:
  void TearDown() override {
    // The saver is a member of this fixture, so it is taken out of the world before the base class
    // tears down and before the member itself is destroyed.
    Game::Replay::CrashSharing::Install(World(), nullptr);
    PanelWorld::TearDown();
  }
  GameOverPanelController& Open() {
    GameOverPanelController* panel = nullptr;
    // The callback fills the model before Initialize and Open, and hands the panel out through the
    // captured pointer. The wait below therefore tests that pointer before asking whether the
    // panel is open.
    UISystem::Mount<GameOverPanelController>([&](GameOverPanelController& p) {
      p.Model().EarnedMoney = 30;
      p.Model().IsSuccess = true;
      p.Model().OnClose = [this] { ++closes; };
      p.Initialize();
      p.Open();
      panel = &p;
    });
    // EXPECT is used because GoogleTest's ASSERT macros return without a value, which a function
    // returning a reference does not allow.
    EXPECT_TRUE(RunUntil([&] { return panel && panel->IsOpen(); }));
    button = World().FindFirst<Game::Replay::SaveReplayButton>();
    EXPECT_NE(button, nullptr);
    return *panel;
  }
  bool Shown() { return Engine::UI::UiTest::TapPoint(World(), "SaveReplayGroup/SaveReplay").has_value(); }
  const std::string& Line() { return button->status->text; }

  FakeSaver saver;
  Game::Replay::SaveReplayButton* button = nullptr;
  int closes = 0;
};

TEST_F(SaveReplay, IsHiddenWithoutASaverOrACrashToSave) {
  Open();
  EXPECT_FALSE(Shown());
  saver.hasCrash = false;
  Game::Replay::CrashSharing::Install(World(), &saver);
  RunFrames(2);
  EXPECT_FALSE(Shown());
  // Changed while the panel is open: the button must follow the saver from frame to frame, not
  // just look once on opening.
  saver.hasCrash = true;
  RunFrames(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Line(), "");
}

TEST_F(SaveReplay, ShowsTheProgressThenWhereThePictureWentOrWhyNot) {
  Game::Replay::CrashSharing::Install(World(), &saver);
  Open();
  ASSERT_TRUE(Tap("SaveReplayGroup/SaveReplay"));
  EXPECT_EQ(saver.saves, 1);
  // 21 of 50 steps is 42 percent, the number expected in the line below.
  saver.status.done = 21;
  saver.status.total = 50;
  RunFrames(2);
  EXPECT_EQ(Line(), "SAVING REPLAY 42%");
  EXPECT_FALSE(button->button->interactable);
  Tap("SaveReplayGroup/SaveReplay");  // one save at a time: the button is off while saving
  EXPECT_EQ(saver.saves, 1);

  saver.status = {CrashSaveStatus::Phase::Saved, 50, 50, "/data/replays/crash-level-1-money-30.webp", {}};
  RunFrames(2);
  EXPECT_EQ(Line(), "SAVED TO /data/replays/crash-level-1-money-30.webp");
  EXPECT_TRUE(button->button->interactable);

  // The button works again after a finished save, so this tap starts the second one counted at the
  // end.
  ASSERT_TRUE(Tap("SaveReplayGroup/SaveReplay"));
  saver.status = {CrashSaveStatus::Phase::Failed, 3, 50, {}, "cannot write /data/replays"};
  RunFrames(2);
  EXPECT_EQ(Line(), "NOT SAVED: cannot write /data/replays");
  EXPECT_EQ(saver.saves, 2);
}

TEST_F(SaveReplay, LeavesCollectingAndClosingAsTheyWere) {
  Game::Replay::CrashSharing::Install(World(), &saver);
  Open();
  // The fake never finishes by itself, so the save is still running when the player collects.
  // Neither the payout nor the closing may wait for it.
  ASSERT_TRUE(Tap("SaveReplayGroup/SaveReplay"));
  ASSERT_TRUE(Tap("Success/Collect"));
  ASSERT_TRUE(RunUntil([&] { return closes > 0; }, 600));
  EXPECT_EQ(Money(), 30);
  EXPECT_EQ(closes, 1);
}

}  // namespace
