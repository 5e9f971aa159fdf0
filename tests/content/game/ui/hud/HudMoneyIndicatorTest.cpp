// The money counter built from its authored asset: the coin icon, the money owned at opening,
// the half-second count towards each new total, and what it ignores.
#include <memory>

#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/hud/TextNumberDisplay.h"

namespace {

using UI::Controllers::MoneyIndicatorController;
using Vesk::InventoryModule::InventoryModule;

// Follows the money counter from the inventory to the text on the screen. Give and Take change the
// account inventory, the counter hears of it while open, and Count and Shown read the label it
// writes. Open has to run before either of them, because it sets the counter they look through.
// The last part checks the number formats on their own, without a counter.
class MoneyCounter : public HudTest::HudWorld {
 protected:
  // The inventory is started before any test gives or takes money. The money item is fetched once,
  // so that all changes in a test concern the same definition.
  void SetUp() override {
    HudWorld::SetUp();
    StartInventory();
    money = Content::MoneyItem();
  }
  void Give(int amount) { InventoryModule::AddToInventory(InventoryModule::AccountInventory, money, amount); }
  void Take(int amount) { InventoryModule::RemoveFromInventory(InventoryModule::AccountInventory, money, amount); }
  // Finds the label by its path under the counter, so renaming Pill or Count in the asset breaks
  // these tests.
  const Engine::UI::Label& Count() {
    auto* label = counter->Owner().GetTransform().Find("Pill/Count");
    return *label->Owner().GetComponent<Engine::UI::Label>();
  }
  // Reads leading digits only, so it suits the plain format: grouped text such as 1,234 would come
  // back as 1. Text that does not start with a number throws.
  int Shown() { return std::stoi(Count().text); }
  MoneyIndicatorController& Open() {
    counter = &Screen<MoneyIndicatorController>();
    counter->Open();
    return *counter;
  }

  std::shared_ptr<const Vesk::ItemDatabaseModule::Models::ItemDefinition> money;
  MoneyIndicatorController* counter = nullptr;
};

TEST_F(MoneyCounter, OpensShowingTheCoinAndTheMoneyOwned) {
  // Given before opening, so the full amount must be there at once, without a count up from 0.
  Give(120);
  Open();
  EXPECT_TRUE(counter->Owner().ActiveSelf());
  EXPECT_EQ(Count().text, "120");
  const auto* coin = counter->Owner().GetTransform().Find("Pill/Coin")->Owner().GetComponent<Engine::UI::Image>();
  EXPECT_EQ(coin->sprite, "coin") << "the money item's thumbnail";
}

TEST_F(MoneyCounter, CountsToANewTotalInHalfASecond) {
  Give(100);
  Open();
  Give(300);
  // Half of the half second, so the text lies strictly between the old total of 100 and the new
  // one of 400.
  RunFor(0.25);
  EXPECT_GT(Shown(), 100);
  EXPECT_LT(Shown(), 400);
  RunFor(0.25);
  EXPECT_EQ(Shown(), 400);
}

TEST_F(MoneyCounter, ASecondChangeWithinTheCountRestartsFromTheValueShown) {
  Give(100);
  Open();
  Give(100);  // towards 200
  RunFor(0.25);
  const int midway = Shown();
  ASSERT_GT(midway, 100);
  ASSERT_LT(midway, 200);
  // The inventory now holds 100 + 100 - 150 = 50, although the label is still on its way up to
  // 200.
  Take(150);  // towards 50, from where the count is now
  World().RunFrame();
  EXPECT_LE(Shown(), midway) << "no jump back to the old start or on to the old target";
  EXPECT_GT(Shown(), 50);
  // The first count would have ended by now; the new one runs its own half second.
  RunFor(0.25);
  // About 0.27 seconds into the second count, so it must not have arrived yet.
  EXPECT_GT(Shown(), 50);
  RunFor(0.25);
  EXPECT_EQ(Shown(), 50);
}

TEST_F(MoneyCounter, IgnoresChangesOfOtherItems) {
  auto gem = std::make_shared<Vesk::ItemDatabaseModule::Models::ItemDefinition>();
  gem->id = "gem";
  gem->title = "Gem";
  Give(70);
  Open();
  // The amount is large, so that even a small part of it counted as money would change the 70.
  InventoryModule::AddToInventory(InventoryModule::AccountInventory, gem, 5000);
  RunFor(0.6);
  EXPECT_EQ(Count().text, "70");
}

TEST_F(MoneyCounter, StopsFollowingOnceClosedAndPicksUpTheTotalWhenReopened) {
  Open();
  counter->Close();
  EXPECT_FALSE(counter->Owner().ActiveSelf());
  Give(40);
  RunFor(0.6);
  // Nothing was owned at opening, and the 40 given while closed must not reach the label.
  EXPECT_EQ(Count().text, "0");
  counter->Open();
  EXPECT_EQ(Count().text, "40");
  // Reopening does not leave a second handler behind: one change, one count.
  counter->Open();
  Give(10);
  // Longer than the half-second count, so the text has settled on 40 + 10 = 50.
  RunFor(0.6);
  EXPECT_EQ(Count().text, "50");
}

// One authored format, the number put into it and the text expected on the label.
struct FormatCase {
  const char* format;
  int value;
  const char* text;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, ShowsTheValueInTheAuthoredFormat) {
  EXPECT_EQ(Implementation::TextNumberDisplay::FormatValue(GetParam().format, GetParam().value), GetParam().text);
}

// An empty or blank format gives plain digits. N groups the digits and its number sets the
// decimals, D4 pads 42 to four digits, and K gives the compact text with a cut decimal. A
// placeholder in braces keeps the text around it and may carry a format of its own, so x{0:N0}
// turns 5000 into x5,000.
INSTANTIATE_TEST_SUITE_P(Formats, NumberFormat,
                         ::testing::Values(FormatCase{"", 1234567, "1234567"}, FormatCase{"   ", -5, "-5"},
                                           FormatCase{"N0", 1234567, "1,234,567"}, FormatCase{"N0", -1234, "-1,234"},
                                           FormatCase{"N2", 12, "12.00"}, FormatCase{"D4", 42, "0042"},
                                           FormatCase{"K", 15390, "15.3K"}, FormatCase{"K", 1234, "1.234"},
                                           FormatCase{"{0} coins", 3, "3 coins"},
                                           FormatCase{"x{0:N0}", 5000, "x5,000"},
                                           // Not understood: plain digits (and a warning).
                                           FormatCase{"#,##0", 5000, "5000"}));

}  // namespace
