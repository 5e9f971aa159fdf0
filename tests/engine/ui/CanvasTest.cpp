// The layout pass lays a root canvas out again only when something below it changed, and what
// it skips is exactly what would not have moved.
#include "engine/ui/Canvas.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::UiWorld;

// Adds up the glyph counts of the text commands that came from one object, so the result holds
// however many commands a label takes. Glyphs of the other canvas are left out by the comparison
// with the source.
std::size_t GlyphsDrawnBy(const UiDrawList& list, const SceneObject& source) {
  std::size_t glyphs = 0;
  for (const UiDrawCommand& c : list.commands)
    if (c.kind == UiDrawCommand::Kind::Text && c.source.Get() == &source) glyphs += c.glyphCount;
  return glyphs;
}

// Two root canvases in one world, each with a label of its own, so that a change below one can be
// checked against the pass counter of the other. The menu's label sits inside a panel, which lets
// the tests change a rect between the canvas and the label.
struct TwoScreens {
  TwoScreens() {
    hudLabel = &ui.Element("Score", nullptr, {0.5f, 0.5f}, {600, 100}).Owner().AddComponent<Label>();
    hudLabel->text = "12";
    menu = &Canvas::Create(ui.world, "Menu", 5);
    menuPanel = &ui.Element("Panel", &menu->GetTransform(), {0.5f, 0.5f}, {800, 400});
    menuLabel = &ui.Element("Title", &menuPanel->GetTransform(), {0.5f, 0.5f}, {600, 100}).Owner().AddComponent<Label>();
    menuLabel->text = "MENU";
    ui.world.RunFrame();  // everything new is laid out once
  }
  // The pointers below refer to objects in this world and are valid only as long as it lives.
  UiWorld ui;
  Canvas* menu = nullptr;
  UiRect* menuPanel = nullptr;
  Label* hudLabel = nullptr;
  Label* menuLabel = nullptr;
};

TEST(CanvasLayout, RelaysOutAChangedLabelsCanvasAndLeavesAnUnchangedOneAlone) {
  TwoScreens s;
  // The counters are compared with these starting values, since the set-up has already caused
  // passes.
  const long hud = s.ui.canvas->LayoutPasses(), menu = s.menu->LayoutPasses();
  s.ui.world.RunFrame();
  Canvas::ForceUpdateCanvases(s.ui.world);
  EXPECT_EQ(s.ui.canvas->LayoutPasses(), hud) << "nothing changed: no layout";
  EXPECT_EQ(s.menu->LayoutPasses(), menu);
  EXPECT_EQ(GlyphsDrawnBy(BuildDrawList(s.ui.world), s.hudLabel->Owner()), 2u);

  // A plain assignment, with no call that marks the label as changed: the next frame has to notice
  // it by itself.
  s.hudLabel->text = "12345";
  s.ui.world.RunFrame();
  EXPECT_EQ(s.ui.canvas->LayoutPasses(), hud + 1);
  EXPECT_EQ(s.menu->LayoutPasses(), menu) << "the other canvas did not change";
  EXPECT_EQ(GlyphsDrawnBy(BuildDrawList(s.ui.world), s.hudLabel->Owner()), 5u);
  EXPECT_EQ(s.ui.canvas->LayoutPasses(), hud + 1) << "the draw list shares the frame's layout";

  s.menuLabel->text = "PAUSED";
  s.ui.world.RunFrame();
  EXPECT_EQ(s.ui.canvas->LayoutPasses(), hud + 1);
  EXPECT_EQ(s.menu->LayoutPasses(), menu + 1);
}

TEST(CanvasLayout, LaysOutAgainAfterEveryKindOfChangeThatMovesRects) {
  struct Case {
    const char* change;
    std::function<void(TwoScreens&)> apply;
  };
  const Case cases[] = {
      {"a rect's size", [](TwoScreens& s) { s.menuPanel->SetSizeDelta({400, 200}); }},
      {"a rect's anchors", [](TwoScreens& s) { s.menuPanel->SetAnchors({0, 0}, {1, 1}); }},
      {"the screen", [](TwoScreens& s) { s.ui.world.ScreenData().width = 540; }},
      {"the reference resolution", [](TwoScreens& s) { s.menu->referenceResolution = {720, 1280}; }},
      {"an element re-parented", [](TwoScreens& s) { s.menuLabel->GetTransform().SetParent(&s.menu->GetTransform(), false); }},
      {"an element hidden", [](TwoScreens& s) { s.menuPanel->Owner().SetActive(false); }},
      {"an element added", [](TwoScreens& s) { UiRect::Create(s.ui.world, "New", &s.menuPanel->GetTransform()); }},
  };
  // A new pair of screens for each case keeps the changes from adding up, so one change must give
  // exactly one more pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    TwoScreens s;
    const long before = s.menu->LayoutPasses();
    c.apply(s);
    s.ui.world.RunFrame();
    EXPECT_EQ(s.menu->LayoutPasses(), before + 1);
    // Where everything lies after the pass is where a full layout of every rect puts it.
    const Vector2 title = LaidOutQuadOf(s.menuLabel->Owner()).Center();
    const Vector2 panel = LaidOutQuadOf(s.menuPanel->Owner()).Center();
    // Both centres above are copies taken before this full refresh. A rect that the ordinary pass
    // wrongly left alone would now move and differ from its copy.
    RefreshBelow(s.menu->Owner());
    Testing::ExpectNear(LaidOutQuadOf(s.menuLabel->Owner()).Center(), title);
    Testing::ExpectNear(LaidOutQuadOf(s.menuPanel->Owner()).Center(), panel);
  }
}

TEST(CanvasLayout, FollowsAScreenResizeWithoutAnyOtherChange) {
  TwoScreens s;
  UiRect& corner = s.ui.Element("Gear", &s.menu->GetTransform(), {1, 1}, {200, 100});
  s.ui.world.RunFrame();
  // The gear lies half its size in from the top right corner: 1080 - 200 / 2 = 980 across and 100
  // / 2 = 50 down.
  Testing::ExpectNear(LaidOutQuadOf(corner.Owner()).Center(), {980, 50});
  s.ui.world.ScreenData().height = 2400;  // a taller phone: the top edge moves away from the centre
  s.ui.world.RunFrame();
  // Half the height grows from 960 to 1200. A gear left at its old distance of 910 from the centre
  // would now show at 1200 - 910 = 290 instead of 50.
  Testing::ExpectNear(LaidOutQuadOf(corner.Owner()).Center(), {980, 50});
}

}  // namespace
}  // namespace Engine::UI
