// Numbers as large as progress makes them: the upgrade prices, the money counter and the level
// label each stay inside their pill, clear of its coin and of the pills beside them.
#include "game/ui/hud/LabelFitter.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "content/game/frame/FrameFixture.h"
#include "game/ui/hud/LevelIndicatorController.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/panels/SettingsButtonController.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace {

using Engine::UI::Label;
using Engine::UI::Rect;
using Engine::UI::UiRect;
using Game::Scripts::UI::LabelFitter;

// The width passed in includes a margin of 2 on each side. "30$" gets its measured width plus 10,
// which leaves 6 to spare, so the authored 42 comes back unchanged. The longer texts have 150 - 4
// = 146 to fill and must end between 131.4 and 146 wide, so a fitter that shrinks too far fails as
// surely as one that overflows.
TEST(LabelFitter, KeepsTheAuthoredSizeWhileTheTextFitsAndShrinksItOtherwise) {
  const auto style = Engine::UI::FontStyle::Bold;
  const float width = Label::MeasureWidth("30$", 42, style);
  EXPECT_EQ(LabelFitter::FittedFontSize("30$", 42, width + 10, style, 2), 42.0f);
  for (const char* text : {"1234567$", "2147483647$", "Level 2147483648"}) {
    const float size = LabelFitter::FittedFontSize(text, 42, 150, style, 2);
    EXPECT_LT(size, 42.0f) << text;
    EXPECT_LE(Label::MeasureWidth(text, size, style), 150 - 4) << text;
    EXPECT_GT(Label::MeasureWidth(text, size, style), 0.9f * (150 - 4)) << text << ": no smaller than it needs";
  }
}

// The text as drawn: centred in its label's rect, in screen pixels.
Rect TextSpan(const Label& label) {
  const auto* rect = label.Owner().GetComponent<UiRect>();
  const Rect box = rect->ScreenRect();
  // Label widths are measured in layout units while the box is in screen pixels, so the ratio of
  // the two rect widths converts them. A rect 200 units wide drawn 100 pixels wide gives 0.5; text
  // 120 units wide then spans 60 pixels and starts 20 pixels in from the left.
  const float scale = box.width / rect->Size().x;
  const float width = Label::MeasureWidth(label.text, label.fontSize, label.fontStyle) * scale;
  return Rect(box.x + 0.5f * (box.width - width), box.y, width, box.height);
}

// Compares the horizontal extent only, with half a pixel of tolerance at each end; height is not
// checked.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.XMin() >= outer.XMin() - 0.5f && inner.XMax() <= outer.XMax() + 0.5f;
}
// Being apart on one axis is enough, so rects at different heights may share the same columns.
// Half a pixel of overlap is tolerated horizontally, none vertically.
bool ClearOf(const Rect& a, const Rect& b) {
  return a.XMax() <= b.XMin() + 0.5f || b.XMax() <= a.XMin() + 0.5f || a.YMax() <= b.YMin() || b.YMax() <= a.YMin();
}
Rect ScreenRectOf(const Engine::Transform* t) { return t->Owner().GetComponent<UiRect>()->ScreenRect(); }

// One saved state of the player. The level label shows completedLevels + 1, and price is used for
// all three upgrades.
struct Extreme {
  int money;
  int completedLevels;
  int price;
};

class LargestValues : public FrameTest::GameFixture, public ::testing::WithParamInterface<Extreme> {};

TEST_P(LargestValues, EveryLabelStaysInsideItsPill) {
  const Extreme v = GetParam();
  std::string error;
  runtime = Engine::Runtime::Create({}, &error);
  ASSERT_TRUE(runtime) << error;
  // The saved values are written once the runtime exists but before the content is registered and
  // the scene loaded, so that whatever reads them on loading finds them. The JSON is cut in two
  // around the quantity, and the closing brackets must match the ones opened here.
  Engine::Prefs::SetString("vesk_inventory", R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":)" +
                                                 std::to_string(v.money) + "}]}]}");
  Engine::Prefs::SetInt("CompletedLevelCount", v.completedLevels);
  for (const char* key : {"upgradecost_HeightLevel", "upgradecost_HelmetLevel", "upgradecost_Earning"})
    Engine::Prefs::SetInt(key, v.price);
  Content::RegisterAll(World());
  World().LoadSceneNow(Content::MAIN_SCENE);
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
  RunFrames(240);  // counters roll up to their values

  auto* money = World().FindAll<::UI::Controllers::MoneyIndicatorController>().at(0);
  const Engine::Transform* pill = money->GetTransform().Find("Pill");
  ASSERT_NE(pill, nullptr);
  const auto* count = pill->Find("Count")->Owner().GetComponent<Label>();
  SCOPED_TRACE("money \"" + count->text + "\"");
  // The exact text is not pinned down, only that the counter has left zero: a counter that never
  // received its value would show a short "0" and pass the fit checks below.
  EXPECT_NE(count->text, "0");
  EXPECT_TRUE(Inside(TextSpan(*count), ScreenRectOf(pill)));
  EXPECT_TRUE(ClearOf(TextSpan(*count), ScreenRectOf(pill->Find("Coin"))));

  auto* level = World().FindAll<::UI::Controllers::LevelIndicatorController>().at(0);
  const Label& levelLabel = *level->levelText;
  // Widened before adding one, because INT_MAX + 1 does not fit an int: 2147483647 completed
  // levels must read "Level 2147483648".
  EXPECT_EQ(levelLabel.text, "Level " + std::to_string(static_cast<long long>(v.completedLevels) + 1));
  EXPECT_TRUE(ClearOf(TextSpan(levelLabel), ScreenRectOf(pill))) << levelLabel.text << " runs under the money pill";
  for (auto* settings : World().FindAll<Game::Scripts::UI::Controllers::SettingsButtonController>()) {
    if (const Engine::Transform* gear = settings->GetTransform().Find("Settings")) {
      EXPECT_TRUE(ClearOf(TextSpan(levelLabel), ScreenRectOf(gear))) << levelLabel.text << " runs under the settings button";
    }
  }

  int prices = 0;
  for (auto* label : World().FindAll<Label>()) {
    // The scene holds many labels; the upgrade prices are picked out by the object name "Cost",
    // and the parent of each is the pill it has to stay inside.
    if (label->Owner().Name() != "Cost") continue;
    ++prices;
    const Engine::Transform* price = label->GetTransform().Parent();
    EXPECT_EQ(label->text, std::to_string(v.price) + "$");
    EXPECT_TRUE(Inside(TextSpan(*label), ScreenRectOf(price))) << label->text;
    EXPECT_TRUE(ClearOf(TextSpan(*label), ScreenRectOf(price->Find("Coin")))) << label->text << " runs into its coin";
  }
  // Without this count the loop would pass when no label matched, for instance after the objects
  // were renamed.
  EXPECT_EQ(prices, 3);
}

// The values grow from four digits to the ten of INT_MAX, so both the ordinary and the widest text
// go through the same checks.
INSTANTIATE_TEST_SUITE_P(Progress, LargestValues,
                         ::testing::Values(Extreme{1080, 9, 1080}, Extreme{12630, 99, 12630},
                                           Extreme{999999, 9999, 1234567}, Extreme{999999999, 999999, 99999999},
                                           Extreme{INT_MAX, INT_MAX, INT_MAX}));

}  // namespace
