// The tutorial controller over the authored overlays: one tutorial at a time, the exact messages,
// texts, and when the completion callback runs.
#include <string>
#include <vector>

#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/UiRaycaster.h"
#include "game/tutorials/TapTutorial.h"
#include "game/tutorials/TutorialController.h"

namespace {

using Game::Scripts::Enums::TutorialType;
using Game::Scripts::Utilities::Tutorials::TapTutorial;
using Game::Scripts::Utilities::Tutorials::TutorialBase;
using Game::Scripts::Utilities::Tutorials::TutorialController;
using Game::Scripts::Utilities::Tutorials::TutorialParams;

// Plays tutorials through the controller and checks the overlay, its text, the log and the
// completion callback. Play shows an overlay at once; a stop or a touch only marks it finished,
// and hiding it and running the callback follow in a later frame. That is why the tests run frames
// between a stop and their checks. A touch does not free the controller, so another tutorial can
// play only after StopActiveTutorial.
class Tutorials : public HudTest::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    controller = &World().CreateObject("Tutorials").AddComponent<TutorialController>();
  }
  // The lookup throws for a type without an overlay, such as None, so it suits only the four types
  // the controller builds.
  TutorialBase& Overlay(TutorialType type) { return *controller->tutorialDictionary.at(type).Get(); }
  std::string TextOf(TutorialType type) { return Overlay(type).Text->text; }
  // The entries at or above Warning, as "severity: message".
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const auto& e : log.Sink().entries)
      if (e.severity != Engine::LogSeverity::Info)
        out.push_back(std::string(e.severity == Engine::LogSeverity::Error ? "error: " : "warning: ") + e.message);
    return out;
  }

  // Constructed with the fixture and therefore capturing before SetUp runs, so problems logged
  // while the overlays are built show up in Problems too.
  Engine::ScopedLogCapture log;
  TutorialController* controller = nullptr;
};

TEST_F(Tutorials, BuildsOneHiddenOverlayPerType) {
  for (auto type : {TutorialType::Tap, TutorialType::Drag, TutorialType::Hold, TutorialType::Hint}) {
    ASSERT_EQ(controller->tutorialDictionary.count(type), 1u);
    // The key and the overlay's own type are set in different places, so a mix-up between them
    // would show here.
    EXPECT_EQ(Overlay(type).Type(), type);
    EXPECT_FALSE(Overlay(type).Owner().ActiveSelf());
  }
  EXPECT_FALSE(controller->HasActiveTutorial());
}

TEST_F(Tutorials, TheTapHintShowsItsTextAndASecondPlayIsRefusedWithTheExactMessage) {
  int completed = 0;
  controller->Play(TutorialParams(TutorialType::Tap, [&] { ++completed; }, "Tap to jump!", 1.0f));
  EXPECT_TRUE(Overlay(TutorialType::Tap).Owner().ActiveSelf());
  EXPECT_EQ(TextOf(TutorialType::Tap), "Tap to jump!");
  EXPECT_EQ(controller->ActiveType(), TutorialType::Tap);

  // The refused play would add 100, so the final count of 1 proves that its callback was dropped
  // and not kept for later.
  controller->Play(TutorialParams(TutorialType::Hold, [&] { completed += 100; }, "Hold!", 1.0f));
  EXPECT_EQ(Problems(), std::vector<std::string>{"error: There is a tutorial which is currently running!"});
  EXPECT_FALSE(Overlay(TutorialType::Hold).Owner().ActiveSelf());
  EXPECT_EQ(controller->ActiveType(), TutorialType::Tap);

  controller->StopActiveTutorial();
  // The controller is free as soon as the stop returns, while the overlay is hidden only with the
  // next frame.
  EXPECT_FALSE(controller->HasActiveTutorial());
  RunFrames(1);
  EXPECT_FALSE(Overlay(TutorialType::Tap).Owner().ActiveSelf());
  EXPECT_EQ(completed, 1);
}

TEST_F(Tutorials, StoppingWithNothingActiveWarnsExactlyOnce) {
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  controller->StopActiveTutorial();
  // The first stop has to be silent, so that the single warning below belongs to the second one.
  EXPECT_TRUE(Problems().empty());
  controller->StopActiveTutorial();
  EXPECT_EQ(Problems(), std::vector<std::string>{"warning: There is not an active tutorial!"});
}

TEST_F(Tutorials, AnEmptyTextKeepsTheAuthoredOne) {
  const std::string authored = TextOf(TutorialType::Tap);
  ASSERT_FALSE(authored.empty());
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  EXPECT_EQ(TextOf(TutorialType::Tap), authored);
  controller->StopActiveTutorial();
  RunFrames(1);
  // Given its own text this time. The third play brings none and must show this one, so the
  // authored text is not put back between plays.
  controller->Play(TutorialParams(TutorialType::Tap, {}, "Tap to jump!", 1.0f));
  controller->StopActiveTutorial();
  RunFrames(1);
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  EXPECT_EQ(TextOf(TutorialType::Tap), "Tap to jump!") << "the last text given stays";
}

TEST_F(Tutorials, ATutorialFinishedByItsOwnTouchStillBlocksTheNextPlayUntilStopped) {
  int completed = 0;
  controller->Play(TutorialParams(TutorialType::Tap, [&] { ++completed; }, "", 1.0f));
  // Calls the overlay's handler directly, as if the touch had landed on it, without passing
  // through the controller.
  Overlay(TutorialType::Tap).OnPointerDown(Engine::UI::PointerEventData{});
  RunFrames(2);
  EXPECT_FALSE(Overlay(TutorialType::Tap).Owner().ActiveSelf());
  EXPECT_EQ(completed, 1);

  // The overlay is already hidden and its callback has run, yet the controller still counts it as
  // active and refuses. The stop below clears that without completing it a second time.
  controller->Play(TutorialParams(TutorialType::Hold, {}, "", 1.0f));
  EXPECT_EQ(Problems(), std::vector<std::string>{"error: There is a tutorial which is currently running!"});
  EXPECT_FALSE(Overlay(TutorialType::Hold).Owner().ActiveSelf());

  controller->StopActiveTutorial();
  RunFrames(1);
  EXPECT_EQ(completed, 1) << "finished once";
  controller->Play(TutorialParams(TutorialType::Hold, {}, "", 1.0f));
  EXPECT_TRUE(Overlay(TutorialType::Hold).Owner().ActiveSelf());
}

TEST_F(Tutorials, TheCompletionRunsAfterTheOverlayIsHiddenAndNeverBeforeItIsFinished) {
  std::vector<bool> shownAtCompletion;
  // Each run of the callback adds an entry telling whether the overlay was still shown, so one
  // list records both how often it ran and in what state.
  controller->Play(TutorialParams(TutorialType::Tap,
                                  [&] { shownAtCompletion.push_back(Overlay(TutorialType::Tap).Owner().ActiveSelf()); },
                                  "", 1.0f));
  // Two seconds of play without a touch must not complete the tutorial, since it has no time limit
  // of its own.
  RunFor(2.0);
  EXPECT_TRUE(shownAtCompletion.empty());
  controller->StopActiveTutorial();
  EXPECT_TRUE(shownAtCompletion.empty()) << "checked once a frame, not inside the stop";
  RunFrames(3);
  // Exactly one entry after three frames: it ran once, with the overlay already hidden.
  EXPECT_EQ(shownAtCompletion, std::vector<bool>{false});
}

TEST_F(Tutorials, AnUnregisteredTypeIsLoggedAndNothingPlays) {
  controller->Play(TutorialParams(TutorialType::None, {}, "", 1.0f));
  ASSERT_EQ(Problems().size(), 1u);
  // Finding the text at position 0 is a test for the prefix, so only the severity is fixed here
  // and the wording stays free.
  EXPECT_EQ(Problems()[0].rfind("error: ", 0), 0u);
  EXPECT_FALSE(controller->HasActiveTutorial());
  // The failed play must not leave the controller locked, so a known type still starts without a
  // stop in between.
  controller->Play(TutorialParams(TutorialType::Tap, {}, "", 1.0f));
  EXPECT_TRUE(controller->HasActiveTutorial());
}

// The first press of a level has to reach the character through the tap hint.
TEST_F(Tutorials, ThePlayingOverlayCatchesNoPress) {
  controller->Play(TutorialParams(TutorialType::Tap, {}, "Tap to jump!", 1.0f));
  RunFrames(1);
  // Steps of 60 from 10 give 18 columns and 32 rows, 576 points in all. Anything that catches
  // presses and is at least 60 wide and high inside the grid is hit by one of them.
  for (float x = 10; x < 1080; x += 60)
    for (float y = 10; y < 1920; y += 60)
      EXPECT_TRUE(Engine::UI::UiRaycaster::RaycastAll(World(), {x, y}).empty()) << x << ", " << y;
}

}  // namespace
