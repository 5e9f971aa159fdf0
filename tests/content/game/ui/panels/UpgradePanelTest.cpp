// The upgrade panel from its authored asset: which buttons are enabled, what they show, and what
// a purchase through a pointer tap changes.
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "content/game/ui/panels/PanelTestWorld.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace {

using Game::Scripts::Controllers::UpgradeController;
using Game::Scripts::Enums::UpgradeType;
using Game::Scripts::UI::Views::Elements::UpgradeButtonElement;
using UI::Controllers::UpgradeUiController;

// Drives the upgrade panel through a small mounted world and checks it from the outside: enabled
// state, texts, colours, money and stored level. Each test opens the panel through OpenPanel,
// finds a button by its upgrade type, then acts by a pointer tap, a direct call or a change of
// money. The order of money and opening matters, since an open panel re-reads its state after a
// purchase but not after money arrives another way. Money starts at 0, so a test that wants an
// enabled button adds some first.
class UpgradePanel : public PanelTest::PanelWorld {
 protected:
  // Mounted, initialised again and opened, as the HUD and the level do it.
  UpgradeUiController& OpenPanel() {
    UpgradeUiController* panel = Mount<UpgradeUiController>();
    panel->Initialize();
    panel->Open();
    return *panel;
  }
  UpgradeButtonElement& Button(UpgradeUiController& panel, UpgradeType type) {
    // A handle in the list may be empty, so it is tested before its type is read.
    for (const auto& handle : panel.buttonElements)
      if (handle && handle->upgradeType == type) return *handle.Get();
    // ADD_FAILURE marks the test failed but does not stop it, so a reference must still be
    // returned; the fallback to the first button needs a list that isn't empty.
    ADD_FAILURE() << "no button for " << UpgradeButtonElement::NameOf(type);
    return *panel.buttonElements.front().Get();
  }
  bool Enabled(UpgradeUiController& panel, UpgradeType type) { return Button(panel, type).button->interactable; }
  std::string Cost(UpgradeUiController& panel, UpgradeType type) { return Button(panel, type).costText->text; }
};

TEST_F(UpgradePanel, EnablesTheAffordableButtonsAndOnePurchaseRefreshesAllThree) {
  AddMoney(100);
  // Set before the panel opens so that the first texts already carry it; 380 stays out of reach
  // with 100 and with the 70 left after the purchase.
  Upgrades().helmetCost = 380;
  UpgradeUiController& panel = OpenPanel();

  EXPECT_TRUE(Enabled(panel, UpgradeType::Height));
  EXPECT_FALSE(Enabled(panel, UpgradeType::Helmet));
  EXPECT_TRUE(Enabled(panel, UpgradeType::Earning));
  EXPECT_EQ(Cost(panel, UpgradeType::Height), "30$");
  EXPECT_EQ(Cost(panel, UpgradeType::Helmet), "380$");

  // Tapped like a player does; the panel was initialised three times, yet one tap buys once.
  ASSERT_TRUE(Tap("UpgradeButtons/Height"));
  // The first Height level costs 30, so 100 - 30 = 70.
  EXPECT_EQ(Money(), 70);
  EXPECT_EQ(Upgrades().HeightLevel(), 1);
  // The default of 0 differs from the expected 1, so a level that was never stored fails here.
  EXPECT_EQ(Engine::Prefs::GetInt(UpgradeController::HEIGHT_LEVEL_KEY, 0), 1);
  EXPECT_EQ(Cost(panel, UpgradeType::Height), "110$");
  // One purchase changes two things for this button: its price rises to 110 and the money falls to
  // 70, so it can't be bought again. Earning at 30 is still within the 70.
  EXPECT_FALSE(Enabled(panel, UpgradeType::Height));
  EXPECT_FALSE(Enabled(panel, UpgradeType::Helmet));
  EXPECT_TRUE(Enabled(panel, UpgradeType::Earning));
  EXPECT_EQ(Cost(panel, UpgradeType::Earning), "30$");

  // A disabled button takes no tap: nothing is bought and the money stays.
  Tap("UpgradeButtons/Helmet");
  EXPECT_EQ(Money(), 70);
  EXPECT_EQ(Upgrades().HelmetLevel(), 0);
}

TEST_F(UpgradePanel, ShowsEachUpgradeByItsExactNameAndIcon) {
  UpgradeUiController& panel = OpenPanel();
  const struct {
    UpgradeType type;
    const char* name;
    const char* icon;
  } cases[] = {
      {UpgradeType::Height, "Height", "upgrade_height"},
      {UpgradeType::Helmet, "Helmet", "upgrade_helmet"},
      {UpgradeType::Earning, "Earning", "upgrade_earning"},
  };
  for (const auto& c : cases) {
    UpgradeButtonElement& button = Button(panel, c.type);
    EXPECT_EQ(button.nameText->text, c.name);
    EXPECT_EQ(button.icon->sprite, c.icon) << c.name;
    EXPECT_EQ(button.buttonBody->color, button.buttonColor) << c.name;
    // The object's name is part of the path a tap uses, so renaming it in the asset would break
    // the taps of the other tests.
    EXPECT_NE(Engine::UI::UiTest::FindControl(World(), std::string("UpgradeButtons/") + c.name), nullptr) << c.name;
  }
}

TEST_F(UpgradePanel, AnUnaffordableUpgradeIsShadedWithItsPriceInWarningColour) {
  UpgradeUiController& panel = OpenPanel();
  UpgradeButtonElement& earning = Button(panel, UpgradeType::Earning);
  ASSERT_FALSE(Enabled(panel, UpgradeType::Earning));
  ASSERT_NE(earning.unaffordableShade.Get(), nullptr);
  EXPECT_TRUE(earning.unaffordableShade->ActiveSelf());
  EXPECT_EQ(earning.costText->color, earning.unaffordableCostColor);
  // If both colours were equal, the colour checks before and after the money arrives would prove
  // nothing.
  EXPECT_NE(earning.unaffordableCostColor, earning.costColor);

  AddMoney(50);
  // Closing and reopening is what makes the panel take in the new 50; adding the money alone
  // leaves the button as it was.
  panel.Close();
  panel.Open();
  ASSERT_TRUE(Enabled(panel, UpgradeType::Earning));
  EXPECT_FALSE(earning.unaffordableShade->ActiveSelf());
  EXPECT_EQ(earning.costText->color, earning.costColor);
}

TEST_F(UpgradePanel, MoneyGainedElsewhereShowsOnlyAtTheNextOpening) {
  UpgradeUiController& panel = OpenPanel();
  ASSERT_FALSE(Enabled(panel, UpgradeType::Earning));
  AddMoney(50);
  // Two frames would let a refresh done per frame show itself.
  RunFrames(2);
  EXPECT_FALSE(Enabled(panel, UpgradeType::Earning));
  // The 50 would cover the price of 30, yet the button still has its disabled state from the
  // opening, so the tap must buy nothing.
  Tap("UpgradeButtons/Earning");
  EXPECT_EQ(Money(), 50);

  panel.Close();
  panel.Open();
  EXPECT_TRUE(Enabled(panel, UpgradeType::Earning));
}

TEST_F(UpgradePanel, ClosedPanelOffersNothingToTapAndStopsRefreshing) {
  AddMoney(100);
  UpgradeUiController& panel = OpenPanel();
  ASSERT_TRUE(panel.IsOpen());
  panel.Close();
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_FALSE(Engine::UI::UiTest::TapPoint(World(), "UpgradeButtons/Height").has_value());

  // A purchase made while closed (by a caller, not a tap) refreshes nothing until the next opening.
  Button(panel, UpgradeType::Height).OnUpgraded();
  // The purchase itself goes through while the panel is closed, 100 - 30 = 70; what stays behind
  // is the text, still at the old price.
  EXPECT_EQ(Money(), 70);
  EXPECT_EQ(Cost(panel, UpgradeType::Height), "30$");
  panel.Open();
  EXPECT_EQ(Cost(panel, UpgradeType::Height), "110$");
}

}  // namespace
