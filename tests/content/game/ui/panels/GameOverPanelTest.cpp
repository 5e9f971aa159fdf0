// The game-over panel from its authored asset, opened as level sequencing opens it: what it shows,
// when collecting pays and closes, and how its closing is reported and ends in an unmount.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "game/ui/panels/MovingCoinsElement.h"
#include "content/game/ui/panels/PanelTestWorld.h"

namespace {

using Game::Scripts::UI::Controllers::GameOverPanelController;
using Vesk::UIModule::UISystem;

// Mounts the panel the way a level ending does and records how often, and at what game time, its
// model's OnClose is called. The panel is followed through a handle, because it is unmounted after
// closing and a plain pointer could not tell that it is gone.
class GameOverPanel : public PanelTest::PanelWorld {
 protected:
  GameOverPanelController& Open(int earned, bool success) {
    GameOverPanelController* panel = nullptr;
    // The model has to be filled before Initialize and Open, which is why all of it happens inside
    // the mount callback. The outer pointer stays null until that callback has run, so the wait
    // below tests it first.
    UISystem::Mount<GameOverPanelController>([&](GameOverPanelController& p) {
      p.Model().EarnedMoney = earned;
      p.Model().IsSuccess = success;
      p.Model().OnClose = [this] {
        ++closes;
        closedAt = Time();
      };
      p.Initialize();
      p.Open();
      panel = &p;
    });
    // Waiting for IsOpen matters to the callers: during the opening animation the button cannot be
    // tapped.
    EXPECT_TRUE(RunUntil([&] { return panel && panel->IsOpen(); }));
    handle = panel;
    return *panel;
  }
  bool Gone() { return !handle.Exists(); }

  Engine::Handle<GameOverPanelController> handle;
  int closes = 0;
  double closedAt = -1;
};

TEST_F(GameOverPanel, PaysAtTheFirstCoinAndClosesOneSecondAfterTheLast) {
  GameOverPanelController& panel = Open(45, true);
  EXPECT_EQ(panel.View()->_rewardAmountText->text, "45");
  EXPECT_TRUE(panel.View()->_successParent->ActiveSelf());
  EXPECT_FALSE(panel.View()->_failedParent->ActiveSelf());

  // Lists rather than single values, so that comparing with one element also proves that each
  // event came exactly once.
  std::vector<int> moneyAtFirst, moneyAtLast;
  double firstAt = -1, lastAt = -1;
  MovingCoinsElement::FirstCoinReachedTarget.Subscribe([&] {
    // Reads the balance inside the event, so the payment must already be booked by the time this
    // subscriber runs.
    moneyAtFirst.push_back(Money());
    firstAt = Time();
  });
  MovingCoinsElement::LastCoinReachedTarget.Subscribe([&] {
    moneyAtLast.push_back(Money());
    lastAt = Time();
  });

  ASSERT_TRUE(Tap("Success/Collect"));
  EXPECT_FALSE(panel.View()->_successButton->interactable);
  // The tap only starts the flight; nothing is paid until the first coin arrives.
  EXPECT_EQ(Money(), 0);
  ASSERT_TRUE(RunUntil([&] { return closes > 0; }, 600));

  EXPECT_EQ(moneyAtFirst, std::vector<int>{45});
  EXPECT_EQ(moneyAtLast, std::vector<int>{45});
  EXPECT_LT(firstAt, lastAt);  // the authored flight staggers the coins
  // Closing happens on a frame boundary, so the one-second pause may be off by up to one frame of
  // 1/60 s.
  EXPECT_NEAR(closedAt - lastAt, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Money(), 45);
  EXPECT_EQ(closes, 1);
}

TEST_F(GameOverPanel, FailedLevelShowsOnlyItsGroupAndItsButtonClosesWithoutPaying) {
  // The reward is 45 here as well, so a balance of zero at the end shows that failure withholds
  // it, not that there was nothing to pay.
  GameOverPanelController& panel = Open(45, false);
  EXPECT_FALSE(panel.View()->_successParent->ActiveSelf());
  EXPECT_TRUE(panel.View()->_failedParent->ActiveSelf());
  EXPECT_FALSE(Engine::UI::UiTest::TapPoint(World(), "Success/Collect").has_value());

  ASSERT_TRUE(Tap("Failed/Retry"));
  EXPECT_EQ(closes, 1);
  RunFor(2.0);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(Gone());
}

TEST_F(GameOverPanel, ReportsClosingAtItsStartAndUnmountsAtItsEnd) {
  GameOverPanelController& panel = Open(10, true);
  const float duration = panel.View()->duration;
  ASSERT_EQ(LiveScreens(GameOverPanelController::CLASS_NAME), 1);

  panel.Close();
  // Reported within the call, before any frame has run, while the panel still exists.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Gone());
  panel.Close();  // already closing: reported once only
  EXPECT_EQ(closes, 1);

  RunFor(duration * 0.5);
  EXPECT_FALSE(Gone());
  EXPECT_TRUE(RunUntil([&] { return Gone(); }, 60));
  // closedAt was stamped when closing began, so this difference covers the whole closing
  // animation.
  EXPECT_GE(Time() - closedAt, duration - 1e-6);
  EXPECT_EQ(LiveScreens(GameOverPanelController::CLASS_NAME), 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(GameOverPanel, SwallowsTapsWhileItAnimatesAndPaysOnce) {
  GameOverPanelController* panel = nullptr;
  // Mounts by hand because Open would wait until the animation is over, and the state during it is
  // what is tested here.
  UISystem::Mount<GameOverPanelController>([&](GameOverPanelController& p) {
    p.Model().EarnedMoney = 30;
    p.Model().IsSuccess = true;
    p.Initialize();
    p.Open();
    panel = &p;
  });
  ASSERT_TRUE(RunUntil([&] { return panel != nullptr; }));
  // Still scaling in: the foreground blocker covers the button.
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(Engine::UI::UiTest::TapPoint(World(), "Success/Collect").has_value());

  ASSERT_TRUE(RunUntil([&] { return panel->IsOpen(); }));
  ASSERT_TRUE(Tap("Success/Collect"));
  // The result is ignored on purpose, as the tap may find nothing to press. A second payment would
  // show up as 60 below.
  Tap("Success/Collect");  // disabled by the first tap
  RunFor(4.0);
  EXPECT_EQ(Money(), 30);
}

}  // namespace
