// Finding controls by "Parent/Control" for scripted taps.
#include "engine/ui/UiTest.h"

#include <gtest/gtest.h>

#include "engine/ui/Blocker.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::ExpectNear;
using Testing::UiWorld;

// Checks how a path of names is resolved to an object and when that object can be tapped.
// FindControl matches the end of the hierarchy path and skips inactive branches, ControlCenter
// gives the screen position of what was found, and TapPoint and Click also need a press there to
// reach the control. The tests change the UI between look-ups, so an answer remembered from an
// earlier one would fail them.
TEST(UiTest, FindsTheFirstActiveControlInCreationOrder) {
  UiWorld ui;
  UiRect& first = ui.Element("GameOverPanel", nullptr, {0.5f, 0.5f}, {800, 800});
  UiRect& firstCollect = ui.Element("Collect", &first.GetTransform(), {0.5f, 0}, {300, 100}, {0, 50});
  UiRect& second = ui.Element("GameOverPanel", nullptr, {0.5f, 1}, {800, 400});
  UiRect& secondCollect = ui.Element("Collect", &second.GetTransform(), {0.5f, 0.5f}, {300, 100});
  ui.Element("Collect", nullptr, {0, 0}, {10, 10});  // same name, other parent

  EXPECT_EQ(UiTest::FindControl(ui.world, "GameOverPanel/Collect"), &firstCollect.Owner());
  // A longer path that starts at the canvas must lead to the same object as the short one.
  EXPECT_EQ(UiTest::FindControl(ui.world, "Canvas/GameOverPanel/Collect"), &firstCollect.Owner());
  EXPECT_EQ(UiTest::FindControl(ui.world, "GameOverPanel/Missing"), nullptr);
  // 1080 x 1920: the first panel spans y 560..1360; its button sits 50 above the bottom edge.
  ExpectNear(*UiTest::ControlCenter(ui.world, "GameOverPanel/Collect"), {540, 1260});

  // Switching off the panel is enough to rule out its button, so the second panel's button becomes
  // the first match.
  first.Owner().SetActive(false);
  EXPECT_EQ(UiTest::FindControl(ui.world, "GameOverPanel/Collect"), &secondCollect.Owner());
  ui.world.Destroy(second.Owner());
  ui.world.RunFrame();
  // The first panel is inactive and the second destroyed; the Collect directly under the canvas
  // must not stand in for them.
  EXPECT_FALSE(UiTest::ControlCenter(ui.world, "GameOverPanel/Collect").has_value());
}

TEST(UiTest, FindsControlsAddedRenamedOrMovedSinceTheLastLookUp) {
  UiWorld ui;
  UiRect& panel = ui.Element("Shop", nullptr, {0.5f, 0.5f}, {800, 800});
  // Asked before Buy exists, so that the next look-up would expose a remembered miss.
  EXPECT_EQ(UiTest::FindControl(ui.world, "Shop/Buy"), nullptr);
  UiRect& buy = ui.Element("Buy", &panel.GetTransform(), {0.5f, 0.5f}, {300, 100});
  EXPECT_EQ(UiTest::FindControl(ui.world, "Shop/Buy"), &buy.Owner());

  buy.Owner().SetName("Sell");
  // The old name must stop matching as well as the new one start.
  EXPECT_EQ(UiTest::FindControl(ui.world, "Shop/Buy"), nullptr);
  EXPECT_EQ(UiTest::FindControl(ui.world, "Shop/Sell"), &buy.Owner());

  UiRect& other = ui.Element("Other", nullptr, {0.5f, 0.5f}, {100, 100});
  // The name stays the same and just the parent changes, which must invalidate the old path too.
  buy.GetTransform().SetParent(&other.GetTransform(), false);
  EXPECT_EQ(UiTest::FindControl(ui.world, "Shop/Sell"), nullptr);
  EXPECT_EQ(UiTest::FindControl(ui.world, "Other/Sell"), &buy.Owner());

  // Outside every canvas a rect is no control; a screen root is one by its own name.
  UiRect& loose = UiRect::Create(ui.world, "Loose", nullptr);
  EXPECT_EQ(UiTest::FindControl(ui.world, "Loose"), nullptr);
  loose.GetTransform().SetParent(&ui.canvas->GetTransform(), false);
  EXPECT_EQ(UiTest::FindControl(ui.world, "Canvas/Loose"), &loose.Owner());
  EXPECT_EQ(UiTest::FindControl(ui.world, "Canvas"), &ui.canvas->Owner());
}

TEST(UiTest, OffersATapPointOnlyWhileAPressWouldReachTheControl) {
  UiWorld ui;
  Image& body = ui.Centered("Collect", nullptr, {300, 100});
  Button& button = body.Owner().AddComponent<Button>();
  int clicks = 0;
  button.OnClick.Subscribe([&] { ++clicks; });
  // A popup's opening animation: a blocker over everything until it ends.
  Blocker& blocker = ui.world.CreateObject("Foreground", &ui.canvas->GetTransform()).AddComponent<Blocker>();

  // The centre depends on placement alone, so it is available even while the blocker covers the
  // button.
  EXPECT_TRUE(UiTest::ControlCenter(ui.world, "Canvas/Collect").has_value());
  EXPECT_FALSE(UiTest::TapPoint(ui.world, "Canvas/Collect").has_value());
  // A refused click must not reach the button either: the final count of 1 leaves room for the
  // later click alone.
  EXPECT_FALSE(UiTest::Click(ui.world, "Canvas/Collect"));

  blocker.Owner().SetActive(false);
  // With the blocker inactive the tap point is the button's centre, the middle of the 1080 x 1920
  // screen.
  ExpectNear(*UiTest::TapPoint(ui.world, "Canvas/Collect"), {540, 960});
  EXPECT_TRUE(UiTest::Click(ui.world, "Canvas/Collect"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::UI
