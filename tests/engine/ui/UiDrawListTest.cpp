// The draw list: what is drawn, in which order, with which colours, and how masks and cutouts
// turn into stencil and clip commands.
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include "engine/ui/Blocker.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutoutMaskImage.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::ExpectRect;
using Testing::UiWorld;
using Kind = UiDrawCommand::Kind;

// Each test builds a small UI in a UiWorld, flattens it with BuildDrawList and checks the commands
// by index: kind, stencil state, clip and quad. Sources reduces a list to the names of the objects
// behind its commands, so one comparison covers both the order and what was left out; a command
// without a source shows as "?". After a change to the UI the tests build a new list. Expected
// rects are in screen pixels, counted from the top left.
std::vector<std::string> Sources(const UiDrawList& list) {
  std::vector<std::string> out;
  for (const auto& c : list.commands) out.push_back(c.source ? c.source->Name() : "?");
  return out;
}

TEST(UiDrawList, DrawsLayersBySortOrderThenTheHierarchyDepthFirst) {
  UiWorld ui;
  Canvas& overlay = Canvas::Create(ui.world, "Overlay", 3);  // created early, drawn last
  ui.Centered("Fade", &overlay.GetTransform(), {100, 100});
  Image& panel = ui.Centered("Panel", nullptr, {800, 800});
  Image& header = ui.Centered("Header", &panel.GetTransform(), {600, 100});
  ui.Centered("Icon", &header.GetTransform(), {50, 50});
  ui.Centered("Footer", &panel.GetTransform(), {600, 100});
  Image& hidden = ui.Centered("Hidden", &panel.GetTransform(), {10, 10});
  hidden.Owner().SetActive(false);
  ui.Centered("Clear", &panel.GetTransform(), {10, 10}).color.a = 0;  // nothing visible to draw
  // Created last but expected first, because -2 sorts below the other canvases.
  Canvas& under = Canvas::Create(ui.world, "Under", -2);
  ui.Centered("Backdrop", &under.GetTransform(), {100, 100});

  const UiDrawList list = BuildDrawList(ui.world);
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"Backdrop", "Panel", "Header", "Icon", "Footer", "Fade"}));
  EXPECT_EQ(list.commands.front().sortOrder, -2);
  EXPECT_EQ(list.commands.back().sortOrder, 3);
  EXPECT_EQ(list.screenWidth, 1080);
  // There is no mask in this scene, so each command must be a plain quad with neither stencil test
  // nor clip.
  for (const auto& c : list.commands) {
    EXPECT_EQ(c.kind, Kind::Quad);
    EXPECT_EQ(c.stencil, StencilTest::Always);
    EXPECT_FALSE(c.clipped);
  }
  // Index 1 is Panel: 800 x 800 centred on 1080 x 1920 starts at ((1080 - 800) / 2, (1920 - 800) /
  // 2) = (140, 560).
  ExpectRect(list.commands[1].quad.quad.Bounds(), {140, 560, 800, 800});

  // With Header last, Footer is Panel's first child and so follows Backdrop and Panel at index 2.
  header.GetTransform().SetAsLastSibling();
  EXPECT_EQ(Sources(BuildDrawList(ui.world))[2], "Footer");

  // A nested canvas with its own order leaves its parent's sequence and is drawn once, at its
  // own place among the layers.
  Canvas& lifted = header.Owner().AddComponent<Canvas>();
  lifted.overrideSorting = true;
  lifted.sortOrder = 1;
  // Order 1 puts Header between the main canvas and Overlay's 3, and Icon goes with it as its
  // child.
  EXPECT_EQ(Sources(BuildDrawList(ui.world)),
            (std::vector<std::string>{"Backdrop", "Panel", "Footer", "Header", "Icon", "Fade"}));
}

TEST(UiDrawList, CarriesColourFadeAndShapeInScreenPixels) {
  UiWorld ui(540, 960);
  UiRect& panelRect = ui.Element("Panel", nullptr, {0.5f, 0.5f}, {800, 800});
  // The outer element has a group but no Image, so it fades Inner without adding a command of its
  // own.
  panelRect.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
  UiRect& inner = ui.Element("Inner", &panelRect.GetTransform(), {0.5f, 0.5f}, {400, 200});
  inner.Owner().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& pill = inner.Owner().AddComponent<Image>();
  pill.color = Color(1, 0.5f, 0, 0.8f);
  pill.SetTint(Color(0.5f, 1, 1, 1));
  pill.shape = ImageShape::RoundedRectangle;
  pill.cornerRadius = 40;
  pill.fillMethod = FillMethod::Radial;
  // Deliberately past full: the quad must carry it clamped to 1.
  pill.fillAmount = 1.5f;
  pill.fillOrigin = FillOrigin::Top;
  pill.sprite = "ui/pill";

  const UiDrawList list = BuildDrawList(ui.world);
  ASSERT_EQ(list.commands.size(), 1u);
  const UiQuad& q = list.commands[0].quad;
  // Red is 1 * 0.5 and green 0.5 * 1, both 0.5; alpha is 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_EQ(q.color, Color(0.5f, 0.5f, 0, 0.8f * 0.25f));  // tint and both groups' alphas
  EXPECT_FLOAT_EQ(q.cornerRadius, 20);                      // 40 reference units at scale 0.5
  EXPECT_EQ(q.shape, ImageShape::RoundedRectangle);
  EXPECT_EQ(q.fillMethod, FillMethod::Radial);
  EXPECT_EQ(q.fillAmount, 1.0f);
  EXPECT_EQ(q.fillOrigin, FillOrigin::Top);
  EXPECT_EQ(q.sprite, "ui/pill");
  // 400 x 200 units at scale 0.5 are 200 x 100 pixels around the centre (270, 480), which gives
  // 170 and 430.
  ExpectRect(q.quad.Bounds(), {170, 430, 200, 100});

  panelRect.Owner().GetComponent<CanvasGroup>()->alpha = 0;  // faded out: nothing drawn
  EXPECT_TRUE(BuildDrawList(ui.world).commands.empty());
  // The group is restored to 1 after this, so the second empty list can only come from the zero
  // fill.
  pill.fillAmount = 0;
  panelRect.Owner().GetComponent<CanvasGroup>()->alpha = 1;
  EXPECT_TRUE(BuildDrawList(ui.world).commands.empty());
}

// A mask becomes a BeginMask and EndMask pair around its children, both with the mask's object as
// source, which is why Spot and Nested appear twice among the names. The stencilRef follows the
// nesting: 1 for Spot's content, 2 for Nested's.
TEST(UiDrawList, WrapsMaskedChildrenInStencilCommandsAndInvertsCutouts) {
  UiWorld ui;
  // A tutorial-style overlay: the mask is a circle around the button to show, the cutout dims
  // everything else.
  Image& spot = ui.Centered("Spot", nullptr, {300, 300});  // screen 390..690 x 810..1110
  spot.shape = ImageShape::Circle;
  spot.Owner().AddComponent<Mask>().showMaskGraphic = false;
  ui.Centered("Inside", &spot.GetTransform(), {1000, 100});
  UiRect& dimRect = UiRect::Create(ui.world, "Dim", &spot.GetTransform());
  dimRect.SetSizeDelta({3000, 3000});
  dimRect.Owner().AddComponent<CutoutMaskImage>().color = Color(0, 0, 0, 0.6f);
  // A nested mask without a graphic clips by its rect.
  UiRect& nested = ui.Element("Nested", &spot.GetTransform(), {0.5f, 0.5f}, {100, 600});
  nested.Owner().AddComponent<Mask>();
  ui.Centered("Deep", &nested.GetTransform(), {500, 500});
  ui.Centered("After", nullptr, {10, 10});

  const UiDrawList list = BuildDrawList(ui.world);
  // A wrong list must stop the test here, since the checks below index up to c[7].
  ASSERT_EQ(Sources(list), (std::vector<std::string>{"Spot", "Inside", "Dim", "Nested", "Deep", "Nested", "Spot", "After"}));
  const auto& c = list.commands;
  const Rect spotRect(390, 810, 300, 300);

  EXPECT_EQ(c[0].kind, Kind::BeginMask);
  EXPECT_EQ(c[0].stencilRef, 1);
  EXPECT_FALSE(c[0].writesColor);  // showMaskGraphic off
  EXPECT_EQ(c[0].quad.shape, ImageShape::Circle);
  EXPECT_FALSE(c[0].clipped);

  // Inside is 1000 wide under a mask of 300: the clip bounds it to the mask's rect, the stencil
  // test to the circle within that rect.
  EXPECT_EQ(c[1].stencil, StencilTest::Equal);
  EXPECT_EQ(c[1].stencilRef, 1);
  ASSERT_TRUE(c[1].clipped);
  ExpectRect(c[1].clip, spotRect);

  EXPECT_EQ(c[2].stencil, StencilTest::NotEqual);  // everywhere but the spot
  EXPECT_EQ(c[2].stencilRef, 1);
  // A clip to the mask's rect would cut away the very area the cutout has to dim.
  EXPECT_FALSE(c[2].clipped);

  EXPECT_EQ(c[3].kind, Kind::BeginMask);
  EXPECT_EQ(c[3].stencilRef, 2);
  EXPECT_FALSE(c[3].writesColor);  // no graphic: the rect is the shape
  // Nested's own BeginMask is clipped by Spot alone; Nested's rect narrows the clip from its child
  // Deep on.
  ExpectRect(c[3].clip, spotRect);
  EXPECT_EQ(c[4].stencilRef, 2);
  // Nested spans 490..590 x 660..1260 and Spot 390..690 x 810..1110, so they share 490..590 x
  // 810..1110.
  ExpectRect(c[4].clip, {490, 810, 100, 300});  // both masks' intersection
  // Masks close innermost first, each with the stencilRef it was opened with.
  EXPECT_EQ(c[5].kind, Kind::EndMask);
  EXPECT_EQ(c[5].stencilRef, 2);
  EXPECT_EQ(c[6].kind, Kind::EndMask);
  EXPECT_EQ(c[6].stencilRef, 1);
  EXPECT_EQ(c[7].stencil, StencilTest::Always);
  EXPECT_FALSE(c[7].clipped);
}

// The element is 100 x 100 but the quad must span 720 x 1280, so the blocker's own rect does not
// decide its size. There is no Image on it, which leaves the blocker as the one source of a
// command.
TEST(UiDrawList, BlockerDimsTheWholeScreenWhenColoured) {
  UiWorld ui(720, 1280);
  UiRect& small = ui.Element("Popup", nullptr, {0.5f, 0.5f}, {100, 100});
  Blocker& blocker = small.Owner().AddComponent<Blocker>();
  EXPECT_TRUE(BuildDrawList(ui.world).commands.empty());  // transparent by default
  blocker.color = Color(0, 0, 0, 0.7f);
  const UiDrawList list = BuildDrawList(ui.world);
  ASSERT_EQ(list.commands.size(), 1u);
  ExpectRect(list.commands[0].quad.quad.Bounds(), {0, 0, 720, 1280});
}

}  // namespace
}  // namespace Engine::UI
