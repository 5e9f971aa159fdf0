// Particles on screen: confetti and soft dots, drawn where the particles are.
#include <gtest/gtest.h>

#include "engine/graphics/ParticleLook.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

// Magenta pixels, in the whole picture or inside the box from `lo` to `hi` (pixels).
int Magenta(const PixelImage& image, Vector2 lo = {0, 0}, Vector2 hi = {1e9f, 1e9f}) {
  int n = 0;
  for (int y = std::max(0, int(lo.y)); y < std::min(image.height, int(hi.y)); ++y)
    for (int x = std::max(0, int(lo.x)); x < std::min(image.width, int(hi.x)); ++x) {
      const auto* p = image.At(x, y);
      if (p[0] > 120 && p[1] < 70 && p[2] > 120) ++n;
    }
  return n;
}

TEST(ParticleRendering, DrawsEachStyleWhereTheParticlesAre) {
  KF_REQUIRE_GPU();
  for (ParticleStyle style : {ParticleStyle::Confetti, ParticleStyle::Square, ParticleStyle::Disc}) {
    Scene s;
    s.Sky();
    s.MainCamera(Vector3(0, 0, -10), Vector3(0, 0, 0));
    SceneObject& emitter = s.world.CreateObject("Confetti");
    emitter.GetTransform().SetPosition(Vector3(0, 0, 0));
    ParticleSystem& confetti = emitter.AddComponent<ParticleSystem>();
    confetti.shape = ParticleEmitterShape::Sphere;
    confetti.shapeRadius = 2;
    confetti.startSpeed = 0;
    confetti.startSize = 0.35f;
    confetti.startLifetime = 10;
    confetti.startRotation = FloatRange(0, 360);
    confetti.startColors = {Color(1, 0, 1)};
    emitter.AddComponent<ParticleLook>().style = style;
    const int before = Magenta(s.Render());
    confetti.Emit(150);
    const PixelImage picture = s.Render("particles-" + std::to_string(static_cast<int>(style)));
    EXPECT_EQ(before, 0);
    EXPECT_GT(Magenta(picture), 1500) << "style " << static_cast<int>(style);
    // All of them within the ball they were thrown into (its near side is seen largest).
    EXPECT_EQ(Magenta(picture), Magenta(picture, s.Project(Vector3(-2.4f, 2.4f, -2.2f)), s.Project(Vector3(2.4f, -2.4f, -2.2f))));
  }
}

}  // namespace
}  // namespace Engine::Render::Testing
