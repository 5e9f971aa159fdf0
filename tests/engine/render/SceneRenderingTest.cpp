// The 3D picture: a lit, shadowed scene through the main camera is a real picture, changes with
// the scene, and each of light, shadow, material and sky shows where it should.
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

// A small level-like scene: ground, a tower, a stack of coloured planks, a capsule figure.
void BuildShowcase(Scene& s) {
  s.Sky();
  s.Sun(Vector3(0.4f, -1.0f, 0.5f));
  s.Ground();
  s.Shape("Tower", Vector3(-3, 4, 0), Color(0.62f, 0.64f, 0.68f)).Box(Vector3(2.5f, 8, 2.5f));
  const Color tiers[] = {Color(0.95f, 0.35f, 0.25f), Color(0.98f, 0.75f, 0.2f), Color(0.25f, 0.7f, 0.95f)};
  // Centres go up by 0.5 from 2.25 to 4.75 and each plank is 0.45 high, which leaves a gap of 0.05
  // between them. The index i / 2 gives every two planks one colour: 0 and 1 red, 2 and 3 yellow,
  // 4 and 5 blue.
  for (int i = 0; i < 6; ++i)
    s.Shape("Plank" + std::to_string(i), Vector3(3, 2.25f + i * 0.5f, 0), tiers[i / 2]).Box(Vector3(4, 0.45f, 3));
  s.Shape("Body", Vector3(3, 6.5f, 0), Color(0.95f, 0.95f, 0.92f)).Capsule(0.6f, 1.8f);
  s.Shape("Head", Vector3(3, 7.8f, 0), Color(0.98f, 0.82f, 0.7f)).Sphere(0.6f);
  s.MainCamera(Vector3(0, 6, -16), Vector3(0.5f, 4, 0));
}

TEST(SceneRendering, DrawsAFullPortraitPictureOfTheScene) {
  KF_REQUIRE_GPU();
  Scene s;
  BuildShowcase(s);
  const PixelImage image = s.Render("showcase");
  EXPECT_EQ(image.width, WIDTH);
  EXPECT_EQ(image.height, HEIGHT);
  // Checks the 9:16 shape without division: 540 * 16 and 960 * 9 are both 8640.
  EXPECT_EQ(image.width * 16, image.height * 9);
  // The count looks at every fourth pixel both ways and drops the two lowest bits of each channel,
  // so tiny differences in shade mostly don't add to it.
  EXPECT_GT(DistinctColours(image), 200u) << "the picture is nearly blank";
  // Sky above, ground below, the stack's colours where the planks are.
  const Rgb sky = PixelAt(image, {WIDTH / 2.0f, 10});
  EXPECT_GT(sky.b, sky.r) << "the top of the picture should be sky";
  // The lowest plank is 3 deep and centred on z = 0, so z = -1.5 is the middle of its front face,
  // the one turned to the camera.
  const Rgb plank = PixelAt(image, s.Project(Vector3(3, 2.25f, -1.5f)));
  EXPECT_GT(plank.r, plank.b + 60) << "the lowest plank is red";
}

TEST(SceneRendering, DifferentScenesGiveDifferentPictures) {
  KF_REQUIRE_GPU();
  // The pictures live outside the blocks below, so each scene is gone before the next is built
  // while its pixels remain to be compared.
  PixelImage first, moved, empty;
  {
    Scene s;
    BuildShowcase(s);
    first = s.Render();
  }
  {
    Scene s;
    BuildShowcase(s);
    // The tower's place is the only thing that differs from the first scene.
    s.world.FindObject("Tower")->GetTransform().SetPosition(Vector3(-1, 4, 3));
    moved = s.Render();
  }
  {
    // Sky, sun, ground and camera repeat those of BuildShowcase and must be kept equal to them, so
    // that only the missing shapes make the difference.
    Scene s;
    s.Sky();
    s.Sun(Vector3(0.4f, -1.0f, 0.5f));
    s.Ground();
    s.MainCamera(Vector3(0, 6, -16), Vector3(0.5f, 4, 0));
    empty = s.Render();
  }
  // The mean runs over every channel of every pixel, alpha included, so a change in a small part
  // of the picture gives a small number. That is why the limits are this low.
  EXPECT_GT(MeanDifference(first, moved), 1.0);
  EXPECT_GT(MeanDifference(first, empty), 3.0);
  // The same scene twice is the same picture.
  Scene again;
  // Drawn by the same shared renderer after two other scenes, so anything left over from those
  // frames would show up as a difference.
  BuildShowcase(again);
  EXPECT_LT(MeanDifference(first, again.Render()), 0.01);
}

TEST(SceneRendering, FacesTowardsTheLightAreBrighterThanFacesAwayFromIt) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sky();
  s.Sun(Vector3(1, -1, 0), false);  // travelling right and down: lights the -x and top faces
  // The turn points two side faces at the camera at once, one to the left and one to the right.
  const Quaternion turn = Euler(0, 45, 0);
  s.Shape("Cube", Vector3(0, 0, 0), Color(0.8f, 0.8f, 0.8f)).Box(Vector3(2, 2, 2)).GetTransform().SetRotation(turn);
  s.MainCamera(Vector3(0, 3, -6), Vector3(0, 0, 0));
  const PixelImage image = s.Render("faces");
  // Of the four side faces, the two turned towards the camera (at -z): one faces the light.
  Vector3 lit(0), away(0);
  for (const Vector3 axis : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
    // The turned normals have x and z of about 0.707 or -0.707. Dropping those with z >= 0 leaves
    // the two faces seen from -z, and the sign of x then tells them apart: the light travels
    // towards +x, so the face with negative x meets it.
    const Vector3 n = turn * axis;
    if (n.z >= 0) continue;
    (n.x < 0 ? lit : away) = n;
  }
  const Rgb top = PixelAt(image, s.Project(Vector3(0, 1, 0)));
  // The box reaches 1 from its centre at the origin, so a unit normal is also the middle point of
  // its face. The probe is moved 0.3 down from there.
  const Rgb towards = PixelAt(image, s.Project(lit + Vector3(0, -0.3f, 0)));
  const Rgb from = PixelAt(image, s.Project(away + Vector3(0, -0.3f, 0)));
  // Against the light direction (0.707, -0.707, 0) the left face gets a cosine of 0.5 and the top
  // 0.707, while the right face comes out at -0.5 and is turned away.
  EXPECT_GT(towards.Brightness(), from.Brightness() + 60);
  EXPECT_GT(top.Brightness(), from.Brightness() + 60);
}

TEST(SceneRendering, ShadowsDarkenTheGroundUnderACaster) {
  KF_REQUIRE_GPU();
  // Each call builds its own scene, so the two runs differ in nothing but the shadow flag.
  auto groundUnderAndBeside = [](bool shadows) {
    Scene s;
    s.Sky();
    s.Sun(Vector3(0, -1, 0.001f), shadows);  // straight down
    s.Ground(Color(0.8f, 0.8f, 0.8f));
    s.Shape("Slab", Vector3(0, 3, 0), Color(0.3f, 0.5f, 0.9f)).Box(Vector3(3, 0.3f, 3));
    // From here the sight line to the probe (0, 0, -1.2) passes the slab's height of 3 at about z
    // = -5, well in front of its edge at z = -1.5. The probe is thus seen although the slab lies
    // above it.
    s.MainCamera(Vector3(0, 10, -14), Vector3(0, 0, 0));
    const PixelImage image = s.Render(shadows ? "shadow-on" : "shadow-off");
    // Under the front edge of the slab but seen past it, and well to the side.
    return std::pair(PixelAt(image, s.Project(Vector3(0, 0, -1.2f))), PixelAt(image, s.Project(Vector3(6, 0, -1.2f))));
  };
  const auto [under, beside] = groundUnderAndBeside(true);
  EXPECT_LT(under.Brightness() + 90, beside.Brightness()) << "no shadow under the slab";
  const auto [underOff, besideOff] = groundUnderAndBeside(false);
  // Brightness adds up three channels, so 24 allows about 8 in each for the two places being seen
  // and lit a little differently.
  EXPECT_NEAR(underOff.Brightness(), besideOff.Brightness(), 24) << "a shadow without a shadow map";
}

TEST(SceneRendering, EmissiveMaterialsGlowInShadowAndGradientsRunBottomToTop) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sky();
  s.Sun(Vector3(0, -1, 0.001f));
  s.Ground();
  // The roof covers x and z from -4 to 4, which puts both boxes and the pillar (its back is at z =
  // 3.5) in shadow from the sun overhead.
  s.Shape("Roof", Vector3(0, 5, 0), Color(0.4f, 0.4f, 0.4f)).Box(Vector3(8, 0.3f, 8));
  MeshRenderer& plain = s.Shape("Plain", Vector3(-1.5f, 0.75f, 0), Color(0.2f, 0.6f, 0.2f)).Box(Vector3(1.5f, 1.5f, 1.5f));
  MeshRenderer& glow = s.Shape("Glow", Vector3(1.5f, 0.75f, 0), Color(0.2f, 0.6f, 0.2f)).Box(Vector3(1.5f, 1.5f, 1.5f));
  // This replaces the material that Shape has just set. The base colour stays that of the plain
  // box, so the glow alone can make it brighter.
  glow.material = Material::Glowing(Color(0.2f, 0.6f, 0.2f), 0.8f);
  MeshRenderer& pillar = s.Shape("Pillar", Vector3(0, 2, 3), Color(0.1f, 0.1f, 0.9f)).Box(Vector3(1, 4, 1));
  // The first colour belongs to the bottom and the second to the top. The pillar spans y 0 to 4,
  // and the probes at 0.3 and 3.7 sit near its ends.
  pillar.material = Material::Gradient(Color(0.1f, 0.1f, 0.9f), Color(0.9f, 0.1f, 0.1f));
  (void)plain;
  s.MainCamera(Vector3(0, 2, -8), Vector3(0, 1.2f, 0), 60);
  const PixelImage image = s.Render("emissive-gradient");
  const Rgb dim = PixelAt(image, s.Project(Vector3(-1.5f, 0.75f, -0.75f)));
  const Rgb bright = PixelAt(image, s.Project(Vector3(1.5f, 0.75f, -0.75f)));
  EXPECT_GT(bright.g, dim.g + 40);
  const Rgb bottom = PixelAt(image, s.Project(Vector3(0, 0.3f, 2.5f)));
  const Rgb top = PixelAt(image, s.Project(Vector3(0, 3.7f, 2.5f)));
  EXPECT_GT(bottom.b, bottom.r);
  EXPECT_GT(top.r, top.b);
}

TEST(SceneRendering, SeeThroughShapesShowWhatLiesBehindThem) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sun(Vector3(0, -0.2f, 1), false);  // from behind the camera
  // The red box spans x from -2 to 2 and the glass only -2 to 0. At x = -1 the camera looks
  // through the glass, at x = 1 it sees the red box directly.
  s.Shape("Back", Vector3(0, 0, 3), Color(0.9f, 0.1f, 0.1f)).Box(Vector3(4, 4, 0.5f));
  MeshRenderer& glass = s.Shape("Glass", Vector3(-1, 0, 0), Color(0.1f, 0.1f, 0.9f, 0.5f)).Box(Vector3(2, 2, 0.2f));
  s.MainCamera(Vector3(0, 0, -8), Vector3(0, 0, 0));
  const PixelImage image = s.Render("transparent");
  const Rgb through = PixelAt(image, s.Project(Vector3(-1, 0, -0.1f)));
  const Rgb beside = PixelAt(image, s.Project(Vector3(1, 0, 2.75f)));
  EXPECT_GT(beside.r, beside.b + 100);
  EXPECT_GT(through.r, 60) << "the red box behind shows through";
  EXPECT_GT(through.b, 60) << "the glass tints it";
  // The same scene is drawn again with only the alpha changed, so the renderer has to pick its
  // treatment from the material as it is in this frame.
  glass.material.baseColor.a = 1;
  const Rgb solid = PixelAt(s.Render(), s.Project(Vector3(-1, 0, -0.1f)));
  EXPECT_GT(solid.b, solid.r + 80) << "a solid box hides what is behind it";
}

TEST(SceneRendering, WithoutACameraTheUiStillDrawsOverAPlainBackground) {
  KF_REQUIRE_GPU();
  Scene s;
  // No camera is created at all. The panel is 200 x 200 pixels in the middle, so the corner probed
  // below shows the bare background.
  s.Panel("Badge", {0.5f, 0.5f}, {400, 400}, Color(1, 0, 0));
  const PixelImage image = s.Render("no-camera");
  const Rgb centre = PixelAt(image, {WIDTH / 2.0f, HEIGHT / 2.0f});
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.g, 15);
  const Rgb corner = PixelAt(image, {5, 5});
  EXPECT_NE(corner.r, centre.r);
}

}  // namespace
}  // namespace Engine::Render::Testing
