// The UI layer on screen: procedural shapes and partial fills, alpha, text, masks (the cutout
// too), sprites from image files and camera textures.
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/CutoutMaskImage.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

using UI::FillMethod;
using UI::FillOrigin;
using UI::ImageShape;

// The panels below are 400 x 400 reference units in the middle: 200 x 200 pixels at 170..370 x
// 380..580 on the 540 x 960 screen. `at` is a point of the panel in 0..1 (top left origin).
Vector2 InPanel(Vector2 at) { return {170 + 200 * at.x, 380 + 200 * at.y}; }

// A black backdrop over the whole screen, so what is drawn on it stands out.
void Backdrop(Scene& s) { s.Panel("Backdrop", {0.5f, 0.5f}, {1080, 1920}, Color(0, 0, 0)); }

// Looks at the red channel alone: a red panel gives about 255, the black backdrop or a blue panel
// 0. White counts as coloured too, so a test that needs to tell white from red must compare whole
// colours.
bool Coloured(const PixelImage& image, Vector2 at) { return PixelAt(image, InPanel(at)).r > 128; }

TEST(UiRendering, DrawsEachShapeOnlyInsideItsOutline) {
  KF_REQUIRE_GPU();
  struct Case {
    ImageShape shape;
    Vector2 at;
    bool coloured;
  };
  // The points sit close to the outlines on a panel 200 pixels wide. At 0.03 a point is 6 pixels
  // in from both edges, 48 from the centre of the 40 pixel corner arc, so it is cut off. The
  // circle's radius is 100: (0.1, 0.1) lies 113 from the centre, (0.5, 0.03) only 94. The ring
  // covers 80 to 100, so 0.04 (92) hits it and 0.2 (60) falls in its hole.
  const Case cases[] = {
      {ImageShape::Rectangle, {0.02f, 0.02f}, true},        {ImageShape::Rectangle, {0.5f, 0.5f}, true},
      {ImageShape::RoundedRectangle, {0.03f, 0.03f}, false}, {ImageShape::RoundedRectangle, {0.5f, 0.03f}, true},
      {ImageShape::RoundedRectangle, {0.5f, 0.5f}, true},   {ImageShape::Circle, {0.5f, 0.5f}, true},
      {ImageShape::Circle, {0.1f, 0.1f}, false},            {ImageShape::Circle, {0.5f, 0.03f}, true},
      {ImageShape::Ring, {0.5f, 0.5f}, false},              {ImageShape::Ring, {0.5f, 0.04f}, true},
      {ImageShape::Ring, {0.5f, 0.2f}, false},              {ImageShape::Ring, {0.1f, 0.1f}, false},
  };
  // Each shape is rendered once and then probed at its own cases, so a new point costs no further
  // render. A shape added to the table must be added to this list too, or its cases are never
  // checked.
  for (ImageShape shape : {ImageShape::Rectangle, ImageShape::RoundedRectangle, ImageShape::Circle, ImageShape::Ring}) {
    Scene s;
    Backdrop(s);
    UI::Image& image = s.Panel("Shape", {0.5f, 0.5f}, {400, 400}, Color(1, 0, 0));
    image.shape = shape;
    image.cornerRadius = 80;    // 40 pixels
    image.ringThickness = 40;   // 20 pixels
    const PixelImage picture = s.Render("shape-" + std::to_string(static_cast<int>(shape)));
    for (const Case& c : cases) {
      if (c.shape != shape) continue;
      EXPECT_EQ(Coloured(picture, c.at), c.coloured)
          << "shape " << static_cast<int>(shape) << " at (" << c.at.x << ", " << c.at.y << ")";
    }
  }
}

TEST(UiRendering, PartialFillsShowOnlyTheFilledPart) {
  KF_REQUIRE_GPU();
  struct Case {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    Vector2 filled, empty;
  };
  // Each case pairs a point inside the filled part with one outside it. Filling 0.3 from the right
  // covers x from 0.7 to 1, so 0.9 is red and the middle is not. Half a turn clockwise from the
  // bottom sweeps over the left side, which is why 0.25 is filled and 0.75 empty.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {FillMethod::Vertical, FillOrigin::Bottom, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.5f}},
      {FillMethod::Vertical, FillOrigin::Top, true, 0.3f, {0.5f, 0.1f}, {0.5f, 0.5f}},
      // A quarter from the top, clockwise on screen: the top right quarter.
      {FillMethod::Radial, FillOrigin::Top, true, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {FillMethod::Radial, FillOrigin::Top, false, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {FillMethod::Radial, FillOrigin::Bottom, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
  };
  int index = 0;
  for (const Case& c : cases) {
    Scene s;
    Backdrop(s);
    UI::Image& image = s.Panel("Bar", {0.5f, 0.5f}, {400, 400}, Color(1, 0, 0));
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const PixelImage picture = s.Render("fill-" + std::to_string(index++));
    EXPECT_TRUE(Coloured(picture, c.filled)) << "case " << index;
    EXPECT_FALSE(Coloured(picture, c.empty)) << "case " << index;
  }
}

TEST(UiRendering, BlendsByAlphaAndLaterCommandsDrawOnTop) {
  KF_REQUIRE_GPU();
  Scene s;
  Backdrop(s);
  s.Panel("Under", {0.5f, 0.5f}, {400, 400}, Color(0, 0, 1));
  // Both panels share a centre, so only the order of creation puts this one on top. It covers 0.25
  // to 0.75 of the larger panel and leaves that one's border bare for the second probe.
  s.Panel("Over", {0.5f, 0.5f}, {200, 200}, Color(1, 1, 1, 0.5f));
  const PixelImage picture = s.Render("alpha");
  const Rgb mixed = PixelAt(picture, InPanel({0.5f, 0.5f}));
  // Half white over blue gives red 0.5 * 255 = 127.5, while blue gets 127.5 from each layer and
  // stays at 255. The tolerance takes up rounding.
  EXPECT_NEAR(mixed.r, 128, 3);
  EXPECT_NEAR(mixed.b, 255, 3);
  const Rgb under = PixelAt(picture, InPanel({0.1f, 0.1f}));
  EXPECT_EQ(under.r, 0);
  EXPECT_EQ(under.b, 255);
}

TEST(UiRendering, DrawsTextInTheLabelColourWithinItsRect) {
  KF_REQUIRE_GPU();
  Scene s;
  Backdrop(s);
  UI::UiRect& rect = UI::UiRect::Create(s.world, "Title", &s.UiCanvas().GetTransform());
  rect.Place({0.5f, 0.5f}, {800, 200});  // 400 x 100 pixels at 70..470 x 430..530
  UI::Label& label = rect.Owner().AddComponent<UI::Label>();
  label.text = "LEVEL 12";
  label.fontSize = 120;
  label.fontStyle = UI::FontStyle::Bold;
  label.color = Color(1, 0.85f, 0.1f);
  const PixelImage picture = s.Render("text");
  // The label colour in bytes: 0.85 * 255 is about 217 and 0.1 * 255 about 25. The four last
  // numbers are the label's rectangle in pixels. Glyph edges blended with the black may miss the
  // tolerance, so the count has only a lower bound.
  const int inside = CountNear(picture, {255, 217, 25}, 30, 70, 430, 470, 530);
  // The first count covers the whole picture, so taking away the pixels inside leaves any that
  // spilled out of the rectangle.
  const int outside = CountNear(picture, {255, 217, 25}, 30) - inside;
  EXPECT_GT(inside, 2000) << "the label's glyphs are missing";
  EXPECT_EQ(outside, 0);
}

TEST(UiRendering, MasksClipTheirChildrenAndCutoutsDrawEverywhereElse) {
  KF_REQUIRE_GPU();
  Scene s;
  Backdrop(s);
  // A circular window showing a red panel far larger than itself.
  UI::Image& window = s.Panel("Window", {0.5f, 0.5f}, {400, 400}, Color(1, 1, 1));
  window.shape = ImageShape::Circle;
  window.Owner().AddComponent<UI::Mask>().showMaskGraphic = false;
  // This panel is 500 pixels wide, 20..520 x 230..730 on screen, and ends below the hole, so it
  // cannot colour the probe there.
  s.Panel("Inside", {0.5f, 0.5f}, {1000, 1000}, Color(1, 0, 0), &window.GetTransform());
  // Over all of it, a tutorial dimmer with a hole where a second mask is.
  UI::Image& spot = s.Panel("Spot", {0.5f, 0.85f}, {300, 300}, Color(1, 1, 1));
  // The mask's own white graphic is hidden; if it were drawn, the hole would show white instead of
  // the backdrop.
  spot.Owner().AddComponent<UI::Mask>().showMaskGraphic = false;
  UI::UiRect& dimRect = UI::UiRect::Create(s.world, "Dim", &spot.GetTransform());
  // 1500 x 2000 pixels centred on the spot at (270, 144) reach from y -856 to 1144, past every
  // screen edge, so the dimmer's own size never explains a missing pixel.
  dimRect.Place({0.5f, 0.5f}, {3000, 4000});
  // Full alpha keeps the red panel and the backdrop from mixing in, so the probes can expect the
  // plain colour: 0.2, 0.6 and 1 times 255 are 51, 153 and 255.
  dimRect.Owner().AddComponent<UI::CutoutMaskImage>().color = Color(0.2f, 0.6f, 1.0f, 1.0f);
  const PixelImage picture = s.Render("masks");

  // Dimmer colour everywhere but the hole at the spot (270, 144 on screen).
  const Rgb dim{51, 153, 255};
  auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) < 6 && std::abs(a.g - b.g) < 6 && std::abs(a.b - b.b) < 6; };
  EXPECT_TRUE(near(PixelAt(picture, {270, 144}), Rgb{0, 0, 0})) << "the cutout covers its hole";
  EXPECT_TRUE(near(PixelAt(picture, {20, 20}), dim));
  // The middle of the red window: the dimmer, created later, has to cover it as well.
  EXPECT_TRUE(near(PixelAt(picture, {270, 480}), dim));
  EXPECT_TRUE(near(PixelAt(picture, {270, 900}), dim));
}

TEST(UiRendering, MaskedChildrenShowOnlyInsideTheMaskShape) {
  KF_REQUIRE_GPU();
  Scene s;
  Backdrop(s);
  UI::Image& window = s.Panel("Window", {0.5f, 0.5f}, {400, 400}, Color(1, 1, 1));
  window.shape = ImageShape::Circle;
  window.Owner().AddComponent<UI::Mask>().showMaskGraphic = false;
  // Unclipped, this child would span 20..520 x 230..730 and cover all four probes below, so a
  // probe that is not red shows the mask at work.
  s.Panel("Inside", {0.5f, 0.5f}, {1000, 1000}, Color(1, 0, 0), &window.GetTransform());
  const PixelImage picture = s.Render("mask-circle");
  EXPECT_TRUE(Coloured(picture, {0.5f, 0.5f}));
  EXPECT_TRUE(Coloured(picture, {0.5f, 0.04f}));
  // 90 pixels off the centre both ways is a distance of 127, beyond the radius of 100.
  EXPECT_FALSE(Coloured(picture, {0.05f, 0.05f})) << "outside the circle but inside its rect";
  EXPECT_LT(PixelAt(picture, {30, 480}).r, 10) << "outside the mask's rect";
}

TEST(UiRendering, ShowsMaskedChildrenOverAMaskGraphicThatIsShown) {
  KF_REQUIRE_GPU();
  Scene s;
  Backdrop(s);
  // Blue has no red in it, so the red probe below tells the child from the mask's graphic.
  UI::Image& window = s.Panel("Window", {0.5f, 0.5f}, {400, 400}, Color(0, 0, 1));
  window.shape = ImageShape::RoundedRectangle;
  window.cornerRadius = 60;
  window.Owner().AddComponent<UI::Mask>();  // its graphic shows
  UI::UiRect& pictureRect = UI::UiRect::Create(s.world, "Picture", &window.GetTransform());
  pictureRect.Stretch();
  pictureRect.Owner().AddComponent<UI::Image>().color = Color(1, 0, 0);
  const PixelImage picture = s.Render("mask-shown");
  EXPECT_TRUE(Coloured(picture, {0.5f, 0.5f})) << "the child is hidden by its mask's own graphic";
  // The probe is 2 pixels in from both edges. The corner radius is 30 pixels, and the point lies
  // about 40 from the arc's centre, so it is outside.
  EXPECT_FALSE(Coloured(picture, {0.01f, 0.01f})) << "the child shows outside the rounded corner";
}

TEST(UiRendering, ShowsACameraTextureWhereTheSpriteNamesItTheRightWayUp) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sky();
  s.Sun(Vector3(0.3f, -1, 0.4f));
  // The close-up camera sees a green ball above a red one; the main camera looks elsewhere.
  s.Shape("Up", Vector3(50, 1.2f, 0), Color(0.1f, 0.9f, 0.1f)).Sphere(1.5f);
  s.Shape("Down", Vector3(50, -1.2f, 0), Color(0.9f, 0.1f, 0.1f)).Sphere(1.5f);
  // The balls stand 50 units to the side of this camera's view, so they can reach the picture only
  // through the texture.
  s.MainCamera(Vector3(0, 2, -10), Vector3(0, 2, 0));
  SceneObject& closeUp = s.world.CreateObject("CloseUp");
  closeUp.GetTransform().SetPosition(Vector3(50, 0, -6));
  closeUp.GetTransform().LookAt(Vector3(50, 0, 0));
  Camera& camera = closeUp.AddComponent<Camera>();
  camera.targetTexture = std::make_shared<RenderTexture>();
  camera.targetTexture->name = "closeup";
  camera.targetTexture->width = 256;
  camera.targetTexture->height = 256;
  // With a black background, a ball that is not drawn leaves both channels equal and fails the
  // comparisons below.
  camera.clearColor = Color(0, 0, 0);
  UI::Image& popup = s.Panel("Popup", {0.5f, 0.5f}, {400, 400}, Color(1, 1, 1));
  // The part after "rt:" has to equal the name given to the camera's target texture.
  popup.sprite = "rt:closeup";
  const PixelImage picture = s.Render("render-texture");
  EXPECT_NE(camera.targetTexture->id, 0u);
  // The probes lie above and below the panel's middle, so an upside-down texture would swap the
  // colours and fail both checks. They compare channels with a margin, since lighting changes the
  // exact values.
  const Rgb top = PixelAt(picture, InPanel({0.5f, 0.3f}));
  const Rgb bottom = PixelAt(picture, InPanel({0.5f, 0.7f}));
  EXPECT_GT(top.g, top.r + 60) << "the green ball belongs at the top";
  EXPECT_GT(bottom.r, bottom.g + 60) << "the red ball belongs at the bottom";
}

TEST(UiRendering, LoadsSpriteImagesAndDrawsUnknownOnesAsPlainShapes) {
  KF_REQUIRE_GPU();
  // A 2 x 2 image: red on top, blue below.
  const auto file = std::filesystem::temp_directory_path() / ("kf-sprite-" + std::to_string(::getpid()) + ".png");
  PixelImage source;
  source.width = 2;
  source.height = 2;
  // Four bytes per pixel, top row first, which is what makes red the upper half.
  source.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(stbi_write_png(file.c_str(), source.width, source.height, 4, source.rgba.data(), source.width * 4));
  Scene s;
  Backdrop(s);
  s.Panel("Icon", {0.5f, 0.5f}, {400, 400}, Color(1, 1, 1)).sprite = file.string();
  // Anchored at 0.1 from the bottom, it is centred on y = 960 * 0.9 = 864, well clear of the icon,
  // which ends at 580.
  s.Panel("Missing", {0.5f, 0.1f}, {200, 200}, Color(0, 1, 0)).sprite = "no-such-sprite-anywhere";
  const PixelImage picture = s.Render("sprites");
  // The file has to stay until the render is done, since the image may be read as late as that.
  std::filesystem::remove(file);
  // Two rows are stretched over 200 pixels, so the probes keep near the outer edges, away from the
  // middle where filtering may blend red and blue.
  const Rgb top = PixelAt(picture, InPanel({0.5f, 0.1f}));
  const Rgb bottom = PixelAt(picture, InPanel({0.5f, 0.9f}));
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
  EXPECT_GT(PixelAt(picture, {270, 864}).g, 240) << "a sprite without an image is its plain colour";
}

}  // namespace
}  // namespace Engine::Render::Testing
