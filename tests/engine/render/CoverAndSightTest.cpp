// What the player must not lose behind the scene: a figure hidden by cover is drawn through it
// in its own colours, and a camera that keeps a line of sight leaves out what stands on it, in
// its own picture only.
#include <gtest/gtest.h>

#include "engine/camera/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

const Color FIGURE(0.9f, 0.1f, 0.1f);
const Color COVER(0.5f, 0.5f, 0.5f);

// Red pixels (well redder than anything grey) in a picture.
int RedPixels(const PixelImage& image) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.At(x, y);
      if (p[0] > p[1] + 80 && p[0] > p[2] + 80) ++n;
    }
  return n;
}

TEST(CoverAndSight, AFigureBehindCoverShowsThroughItOnlyWhenItHasASilhouette) {
  KF_REQUIRE_GPU();
  struct Case {
    float silhouette;
    bool seen;
  } cases[] = {{0.0f, false}, {0.85f, true}};
  for (const Case& c : cases) {
    Scene s;
    s.Sun(Vector3(0, -0.2f, 1), false);
    MeshRenderer& figure = s.Shape("Figure", Vector3(0, 0, 3), FIGURE).Box(Vector3(1, 2, 0.5f));
    figure.silhouette = c.silhouette;
    s.Shape("Cover", Vector3(0, 0, 0), COVER).Box(Vector3(3, 3, 0.3f));
    s.MainCamera(Vector3(0, 0, -8), Vector3(0, 0, 0));
    const PixelImage image = s.Render("cover-" + std::to_string(c.silhouette));
    const int red = RedPixels(image);
    if (c.seen) {
      EXPECT_GT(red, 5000) << "the hidden figure is drawn through the cover";
      EXPECT_LT(red, 40000) << "only the figure's own outline, not the whole cover";
    } else {
      EXPECT_EQ(red, 0) << "without a silhouette the cover hides it";
    }
  }
}

TEST(CoverAndSight, ACameraKeepingSightLeavesOutWhatStandsBeforeItsTargetInItsOwnPictureOnly) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sun(Vector3(0, -0.2f, 1), false);
  MeshRenderer& figure = s.Shape("Figure", Vector3(0, 0, 3), FIGURE).Box(Vector3(1, 2, 0.5f));
  s.Shape("Cover", Vector3(0, 0, 0), COVER).Box(Vector3(3, 3, 0.3f));
  s.Shape("Aside", Vector3(5, 0, 0), COVER).Box(Vector3(1, 1, 1));
  s.Ground();
  s.MainCamera(Vector3(0, 0, -8), Vector3(0, 0, 0));
  SceneObject& lensObject = s.world.CreateObject("Lens");
  lensObject.GetTransform().SetPosition(Vector3(0, 0, -8));
  lensObject.GetTransform().LookAt(Vector3(0, 0, 0));
  Camera& lens = lensObject.AddComponent<Camera>();
  lens.fieldOfView = 50;
  lens.targetTexture = std::make_shared<RenderTexture>();
  lens.targetTexture->name = "Sight";
  lens.targetTexture->width = lens.targetTexture->height = 256;
  UI::Image& shown = s.Panel("Shown", Vector2(0.5f, 0.5f), Vector2(1080, 1920), Color(1, 1, 1, 1));
  shown.sprite = "rt:Sight";

  s.Render();  // the texture exists from the first frame on
  EXPECT_EQ(RedPixels(s.Render("sight-blocked")), 0) << "without a line of sight the cover hides the figure";
  lens.keepInSight = Handle<SceneObject>(&figure.Owner());
  lens.sightPoint = figure.GetTransform().Position();
  const PixelImage kept = s.Render("sight-kept");
  EXPECT_GT(RedPixels(kept), 3000) << "the cover on the line is left out of that camera's picture";
  shown.Owner().SetActive(false);
  EXPECT_EQ(RedPixels(s.Render("sight-main")), 0) << "the main camera still shows the cover";
}

}  // namespace
}  // namespace Engine::Render::Testing
