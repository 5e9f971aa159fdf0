// Drawing between physics steps: at 0.4 speed three frames share one step, and each of them
// shows the shape a little further along, while the shape's own placement stays the step's.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Engine::Render::Testing {
namespace {

// Moves its object one step's worth along x in each physics step.
class StepMover : public Component {
 public:
  float perStep = 0.05f;
  std::vector<float> placed;  // where each step left it

 protected:
  void OnPhysicsStep() override {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + Vector3(perStep, 0, 0));
    placed.push_back(t.Position().x);
  }
};

// The mean x (pixels) of the red pixels.
double RedCentre(const PixelImage& image) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.At(x, y);
      if (p[0] > p[1] + 80 && p[0] > p[2] + 80) {
        sum += x;
        ++n;
      }
    }
  return n ? sum / n : -1;
}

TEST(DrawnBetweenSteps, EveryFrameAtSlowSpeedShowsANewPlacementAndNoneIsWrittenBack) {
  KF_REQUIRE_GPU();
  Scene s;
  s.Sun(Vector3(0, -0.2f, 1), false);
  MeshRenderer& box = s.Shape("Box", Vector3(-1, 0, 0), Color(0.9f, 0.1f, 0.1f)).Box(Vector3(0.5f, 0.5f, 0.5f));
  StepMover& mover = box.Owner().AddComponent<StepMover>();
  s.MainCamera(Vector3(0, 0, -6), Vector3(0, 0, 0));
  Renderer& renderer = *Gpu::Shared().renderer;
  RenderSystem& system = RenderSystem::Install(s.world, renderer);
  system.target = FrameTarget::Whole(WIDTH, HEIGHT);
  s.world.TimeData().timeScale = 0.4;

  // A shape new to the drawing has one placement to show until its second step.
  while (mover.placed.size() < 2) s.world.RunFrame();
  double previous = RedCentre(renderer.ReadPixels({0, 0, WIDTH, HEIGHT}));
  for (int frame = 0; frame < 12; ++frame) {
    s.world.RunFrame();
    const double centre = RedCentre(renderer.ReadPixels({0, 0, WIDTH, HEIGHT}));
    EXPECT_GT(centre, previous + 0.5) << "frame " << frame << " repeats the placement of the frame before";
    EXPECT_FLOAT_EQ(box.GetTransform().Position().x, mover.placed.back()) << "the drawing wrote into the node";
    previous = centre;
  }
  EXPECT_GE(mover.placed.size(), 5u) << "the frames ran at 0.4 speed: about one step in three";
}

}  // namespace
}  // namespace Engine::Render::Testing
