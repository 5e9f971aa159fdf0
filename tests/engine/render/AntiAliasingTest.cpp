// The anti-aliasing fallback: on a framebuffer without multisampling the renderer filters its 3D
// scene, so a hard edge gets in-between shades where it would otherwise be stair steps, while flat
// areas, the UI on top and the letterbox bars keep their exact colours.
#include <gtest/gtest.h>

#include "engine/render/GlContext.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

const Color BACKGROUND(0.05f, 0.05f, 0.08f, 1);

// A bright card turned 30 degrees about the view axis in front of a dark background: two long
// diagonal edges, lit evenly.
void BuildCard(Scene& s) {
  s.Sun(Vector3(0, 0, 1), false);
  s.Shape("Card", Vector3(0, 0, 0), Color(0.95f, 0.95f, 0.95f))
      .Box(Vector3(4, 4, 0.1f))
      .GetTransform()
      .SetRotation(Euler(0, 0, 30));
  s.MainCamera(Vector3(0, 0, -12), Vector3(0, 0, 0)).clearColor = BACKGROUND;
}

// Pixels clearly between the background and the card: what stair steps never have.
int InBetween(const PixelImage& image, Rgb dark, Rgb bright) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Rgb p = PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
      if (p.Brightness() > dark.Brightness() + 60 && p.Brightness() < bright.Brightness() - 60) ++n;
    }
  return n;
}

// A context of its own, by default one whose framebuffer has no samples, as when the driver
// refuses them; the shared test context is made current again afterwards.
class AntiAliasingFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    KF_REQUIRE_GPU();
    OpenContext(0);
  }
  void OpenContext(int samples) {
    renderers.clear();
    context.reset();
    std::string error;
    context = GlContext::CreateOffscreen(WIDTH, HEIGHT, &error, samples);
    if (!context) GTEST_SKIP() << "no OpenGL context: " << error;
  }
  void TearDown() override {
    renderers.clear();
    context.reset();
    if (Gpu::Shared().context) Gpu::Shared().context->MakeCurrent();
  }

  Renderer& MakeRenderer(AntiAliasing mode) {
    RendererOptions options;
    options.antiAliasing = mode;
    std::string error;
    auto renderer = Renderer::Create(options, &error);
    EXPECT_TRUE(renderer) << error;
    renderers.push_back(std::move(renderer));
    return *renderers.back();
  }

  PixelImage Draw(Renderer& renderer, Scene& s, const FrameTarget& target, const std::string& name) {
    renderer.RenderFrame(s.world, target);
    PixelImage image = renderer.ReadPixels({0, 0, WIDTH, HEIGHT});
    SaveTestPicture(image, name);
    return image;
  }

  std::unique_ptr<GlContext> context;
  std::vector<std::unique_ptr<Renderer>> renderers;
};

TEST_F(AntiAliasingFallback, IsChosenWhenTheFramebufferHasNoSamples) {
  EXPECT_EQ(context->Samples(), 0);
  EXPECT_TRUE(MakeRenderer(AntiAliasing::Auto).FiltersEdges());
  EXPECT_FALSE(MakeRenderer(AntiAliasing::None).FiltersEdges());
}

TEST_F(AntiAliasingFallback, GivesADiagonalEdgeInBetweenShadesThatItHasNotWithoutTheFilter) {
  Scene s;
  BuildCard(s);
  const FrameTarget whole = FrameTarget::Whole(WIDTH, HEIGHT);
  const PixelImage jagged = Draw(MakeRenderer(AntiAliasing::None), s, whole, "edge-unfiltered");
  const PixelImage smooth = Draw(MakeRenderer(AntiAliasing::Auto), s, whole, "edge-filtered");
  const Rgb dark = PixelAt(jagged, {5, 5});
  const Rgb bright = PixelAt(jagged, s.Project(Vector3(0, 0, -0.05f)));
  ASSERT_GT(bright.Brightness(), dark.Brightness() + 300) << "the card should stand out of the background";

  // About one pixel per row crosses each of the card's edges in the picture (several hundred
  // rows); without the filter none of them is in between.
  EXPECT_EQ(InBetween(jagged, dark, bright), 0);
  EXPECT_GT(InBetween(smooth, dark, bright), 300);
  // Away from the edges nothing moves.
  for (const Vector2 p : {Vector2(5, 5), Vector2(WIDTH - 5, HEIGHT - 5), s.Project(Vector3(0, 0, -0.05f)),
                          s.Project(Vector3(0.8f, -0.6f, -0.05f))}) {
    const Rgb a = PixelAt(jagged, p), b = PixelAt(smooth, p);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
  }
}

// Some drivers grant samples that smooth nothing; the context must then come without them, so
// that the filter takes over, rather than claim multisampling over hard edges.
TEST_F(AntiAliasingFallback, TakesOverWheneverMultisamplingDoesNotSmoothEdges) {
  OpenContext(4);
  Scene s;
  BuildCard(s);
  Renderer& renderer = MakeRenderer(AntiAliasing::Auto);
  const PixelImage image = Draw(renderer, s, FrameTarget::Whole(WIDTH, HEIGHT), "edge-auto-4x");
  const Rgb dark = PixelAt(image, {5, 5});
  const Rgb bright = PixelAt(image, s.Project(Vector3(0, 0, -0.05f)));
  EXPECT_NE(context->Samples() > 0, renderer.FiltersEdges());
  EXPECT_GT(InBetween(image, dark, bright), 300) << "hard edges with " << context->Samples() << " samples";
}

TEST_F(AntiAliasingFallback, KeepsTheLetterboxAndTheUiOverTheFilteredScene) {
  Scene s;
  BuildCard(s);
  const Color panel(0.9f, 0.2f, 0.3f, 1);
  s.Panel("Panel", {0.5f, 0.5f}, {200, 200}, panel);
  // A picture narrower than the framebuffer, centred between bars.
  FrameTarget target;
  target.framebufferWidth = WIDTH;
  target.framebufferHeight = HEIGHT;
  target.viewport = {90, 160, 360, 640};
  target.barColor = Color(0, 0.6f, 0, 1);
  const PixelImage plain = Draw(MakeRenderer(AntiAliasing::None), s, target, "letterbox-unfiltered");
  const PixelImage filtered = Draw(MakeRenderer(AntiAliasing::PostProcess), s, target, "letterbox-filtered");

  // The picture sits in the viewport: bars outside it, the background just inside its corners.
  for (const Vector2 p : {Vector2(20, 20), Vector2(WIDTH - 20, HEIGHT - 20), Vector2(WIDTH / 2.0f, 150)}) {
    const Rgb bar = PixelAt(filtered, p);
    EXPECT_TRUE(bar.r == 0 && bar.g > 140 && bar.b == 0) << "no bar at " << p.x << ", " << p.y;
  }
  for (const Vector2 p : {Vector2(92, 162), Vector2(447, 797), Vector2(92, 797), Vector2(447, 162)})
    EXPECT_LT(PixelAt(filtered, p).Brightness(), 80) << "no background at " << p.x << ", " << p.y;
  // The panel is drawn over the filtered scene, untouched by the filter.
  const Rgb centre = PixelAt(filtered, {WIDTH / 2.0f, HEIGHT / 2.0f});
  const Rgb expected = PixelAt(plain, {WIDTH / 2.0f, HEIGHT / 2.0f});
  EXPECT_EQ(centre.r, expected.r);
  EXPECT_EQ(centre.g, expected.g);
  EXPECT_EQ(centre.b, expected.b);
  EXPECT_GT(centre.r, centre.g + 100) << "the panel should be on top";
  EXPECT_LT(MeanDifference(plain, filtered), 2.0) << "only edge pixels may differ";
}

}  // namespace
}  // namespace Engine::Render::Testing
