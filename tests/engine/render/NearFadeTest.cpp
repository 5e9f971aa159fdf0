// A shape that comes too near the lens fades out over its time, even when a camera cut brings it
// there at once, and throws no shadow once hidden.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

int RedPixels(const PixelImage& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.At(x, y);
      if (p[0] > p[1] + 60 && p[0] > p[2] + 60) ++n;
    }
  return n;
}

TEST(NearFade, ACutNextToAPieceFadesItOutOverItsTimeRatherThanDroppingIt) {
  KF_REQUIRE_GPU();
  struct Case {
    float seconds;
    bool shownAfterTheCut;
  } cases[] = {{0.0f, false}, {0.3f, true}};
  for (const Case& c : cases) {
    Scene s;
    s.Sun(Vector3(0, -0.2f, 1), false);
    MeshRenderer& piece = s.Shape("Piece", Vector3(0, 0, 0), Color(0.9f, 0.1f, 0.1f)).Box(Vector3(0.3f, 0.3f, 0.3f));
    piece.nearFade = 5;
    piece.nearFadeSeconds = c.seconds;
    Camera& lens = s.MainCamera(Vector3(0, 0, -20), Vector3(0, 0, 0));
    s.world.TimeData().unscaledDeltaTime = 1.0 / 60.0;
    ASSERT_GT(RedPixels(s.Render()), 0) << "far from the lens it is drawn";
    lens.GetTransform().SetPosition(Vector3(0, 0, -1.5f));  // the cut: well within half of nearFade
    lens.GetTransform().LookAt(Vector3(0, 0, 0));
    const int justAfter = RedPixels(s.Render("near-fade-cut-" + std::to_string(c.seconds)));
    EXPECT_EQ(justAfter > 0, c.shownAfterTheCut) << "fade of " << c.seconds << " s: " << justAfter << " pixels";
    for (int frame = 0; frame < 20; ++frame) s.Render();
    EXPECT_EQ(RedPixels(s.Render()), 0) << "fade of " << c.seconds << " s: gone a third of a second after the cut";
  }
}

}  // namespace
}  // namespace Engine::Render::Testing
