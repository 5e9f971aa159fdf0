// Placement of rects on the reference screen and how it maps to real screens of other sizes.
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::ExpectNear;
using Testing::ExpectRect;
using Testing::UiWorld;

struct ScreenCase {
  int width, height;
  float scale;            // expected canvas scale factor
  Vector2 canvasSize;     // expected canvas size, reference units
  Rect topLeft, bottomRight, stretched, topBar;
  Vector2 centerUp;       // centre of a 300 x 300 box raised 100 units above the middle
};

// Elements authored once on the 1080 x 1920 reference, placed on several real screens.
const ScreenCase SCREENS[] = {
    {1080, 1920, 1.0f, {1080, 1920}, {40, 40, 200, 100}, {840, 1780, 200, 100}, {10, 20, 1040, 1860},
     {0, 0, 1080, 150}, {540, 860}},
    {540, 960, 0.5f, {1080, 1920}, {20, 20, 100, 50}, {420, 890, 100, 50}, {5, 10, 520, 930},
     {0, 0, 540, 75}, {270, 430}},
    // Taller phone: the width decides, the canvas grows to 2400 high and the edges follow.
    {1080, 2400, 1.0f, {1080, 2400}, {40, 40, 200, 100}, {840, 2260, 200, 100}, {10, 20, 1040, 2340},
     {0, 0, 1080, 150}, {540, 1100}},
    // Wider than the reference: the height decides.
    {1200, 1920, 1.0f, {1200, 1920}, {40, 40, 200, 100}, {960, 1780, 200, 100}, {10, 20, 1160, 1860},
     {0, 0, 1200, 150}, {600, 860}},
};

TEST(UiRect, PlacesAnchoredElementsOnScreensOfOtherSizes) {
  for (const ScreenCase& c : SCREENS) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    UiWorld ui(c.width, c.height);
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), c.scale);
    ExpectNear(ui.canvas->Size(), c.canvasSize);

    UiRect& topLeft = ui.Element("TopLeft", nullptr, {0, 1}, {200, 100}, {40, -40});
    UiRect& bottomRight = ui.Element("BottomRight", nullptr, {1, 0}, {200, 100}, {-40, 40});
    UiRect& center = ui.Element("Center", nullptr, {0.5f, 0.5f}, {300, 300}, {0, 100});
    UiRect& stretched = UiRect::Create(ui.world, "Stretched", &ui.canvas->GetTransform());
    stretched.SetPivot({0.2f, 0.7f});  // margins hold whatever the pivot
    stretched.Stretch(10, 20, 30, 40);
    UiRect& topBar = UiRect::Create(ui.world, "TopBar", &ui.canvas->GetTransform());
    topBar.SetAnchors({0, 1}, {1, 1});
    topBar.SetPivot({0.5f, 1});
    topBar.SetSizeDelta({0, 150});

    ExpectRect(topLeft.ScreenRect(), c.topLeft);
    ExpectRect(bottomRight.ScreenRect(), c.bottomRight);
    ExpectRect(stretched.ScreenRect(), c.stretched);
    ExpectRect(topBar.ScreenRect(), c.topBar);
    ExpectNear(center.ScreenCenter(), c.centerUp);
    ExpectNear(center.ScreenRect().Size(), Vector2(300, 300) * c.scale);
  }
}

TEST(UiRect, ChildrenFollowTheParentsPivotScaleAndRotation) {
  UiWorld ui;
  // Parent pivot at its bottom left, sitting on the screen centre.
  UiRect& parent = ui.Element("Parent", nullptr, {0.5f, 0.5f}, {400, 400});
  parent.SetPivot({0, 0});
  UiRect& child = ui.Element("Child", &parent.GetTransform(), {1, 1}, {100, 50});
  ExpectRect(parent.ScreenRect(), {540, 560, 400, 400});
  ExpectRect(child.ScreenRect(), {840, 560, 100, 50});

  // A pop-up scale tween shrinks everything about the parent's pivot.
  parent.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(parent.ScreenRect(), {540, 760, 200, 200});
  ExpectRect(child.ScreenRect(), {690, 760, 50, 25});

  // A quarter turn counter-clockwise on screen: the top-left corner ends at the bottom left.
  UiRect& spun = ui.Element("Spun", nullptr, {0.5f, 0.5f}, {200, 100});
  spun.GetTransform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(spun.ScreenRect(), {490, 860, 100, 200});
  const Quad q = spun.ScreenQuad();
  ExpectNear(q.corners[0], {490, 1060});
  ExpectNear(q.Size(), {200, 100});
  const auto corners = spun.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  ExpectNear(corners[1], q.corners[0]);
}

TEST(UiRect, KeepsTheAnchoredPositionWhenAnchorsOrTheScreenChange) {
  UiWorld ui;
  UiRect& badge = ui.Element("Badge", nullptr, {0, 1}, {200, 100}, {40, -40});
  ExpectRect(badge.ScreenRect(), {40, 40, 200, 100});

  // Re-anchored to the top right: the same offset now counts from that corner.
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  ExpectNear(badge.AnchoredPosition(), {40, -40});
  ExpectRect(badge.ScreenRect(), {920, 40, 200, 100});

  // A bottom-anchored bar follows the bottom edge when the window grows.
  UiRect& bar = ui.Element("Bar", nullptr, {0.5f, 0}, {600, 120}, {0, 30});
  ExpectRect(bar.ScreenRect(), {240, 1770, 600, 120});
  ui.world.ScreenData().height = 2400;
  ExpectRect(bar.ScreenRect(), {240, 2250, 600, 120});
  ExpectNear(bar.AnchoredPosition(), {0, 30});
}

TEST(UiRect, LocalAndWorldPositionsMoveTheElement) {
  UiWorld ui(540, 960);
  UiRect& track = ui.Element("Track", nullptr, {0.5f, 0.5f}, {200, 80});
  UiRect& knob = ui.Element("Knob", &track.GetTransform(), {0.5f, 0.5f}, {60, 60});

  // A tween of the local x moves it in reference units, and reads back as the anchored position.
  knob.GetTransform().SetLocalPosition({-19, 0, 0});
  ExpectNear(knob.ScreenCenter(), {270 - 19 * 0.5f, 480});
  ExpectNear(knob.AnchoredPosition(), {-19, 0});

  // World positions are screen pixels: a pivot moved to a screen point lands on it.
  UiRect& coin = ui.Element("Coin", nullptr, {0, 1}, {40, 40}, {100, -100});
  ExpectNear(Vector2(coin.GetTransform().Position()), Vector2(50, 50));
  coin.GetTransform().SetPosition({400, 700, 0});
  ExpectRect(coin.ScreenRect(), {400, 700, 20, 20});

  // A plain object between rects is a pass-through of its parent's size.
  SceneObject& group = ui.world.CreateObject("Group", &track.GetTransform());
  UiRect& inner = ui.Element("Inner", &group.GetTransform(), {1, 0.5f}, {20, 20});
  ExpectNear(inner.ScreenCenter(), {270 + 50 - 5, 480});
}

}  // namespace
}  // namespace Engine::UI
