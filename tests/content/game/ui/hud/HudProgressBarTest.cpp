// The progress bar the HUD does not mount: docking to an edge and the fill easing towards the
// progress at every physics step while it is open.
#include "content/game/ui/hud/HudTestWorld.h"
#include "game/ui/hud/ProgressBarController.h"

namespace {

using Game::Scripts::UI::Controllers::ScreenPositionType;
using UI::Controllers::ProgressBarController;

class ProgressBar : public HudTest::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    bar = &Screen<ProgressBarController>();
  }
  // Runs frames until `steps` more physics steps have passed.
  void RunSteps(int steps) {
    const auto end = World().TimeData().physicsStepCount + static_cast<std::uint64_t>(steps);
    while (World().TimeData().physicsStepCount < end) World().RunFrame();
  }
  float Fill() const { return bar->fillImage->fillAmount; }
  ProgressBarController* bar = nullptr;
};

TEST_F(ProgressBar, FillsTowardsTheProgressOnlyWhileOpen) {
  EXPECT_FALSE(bar->content->ActiveSelf());
  bar->UpdateProgressValue(1.0f);
  RunSteps(5);
  EXPECT_EQ(Fill(), 0.0f) << "closed";
  bar->Open();
  RunSteps(1);
  EXPECT_NEAR(Fill(), 0.4f, 1e-4f) << "a 0.02 s step covers 20 x 0.02 of the way";
  RunSteps(1);
  EXPECT_NEAR(Fill(), 0.64f, 1e-4f);
  RunSteps(30);
  EXPECT_NEAR(Fill(), 1.0f, 1e-3f);
  bar->UpdateProgressValue(0.25f);
  bar->Close();
  RunSteps(5);
  EXPECT_NEAR(Fill(), 1.0f, 1e-3f);
}

TEST_F(ProgressBar, DocksUnderTheContainerOfAnEdgeKeepingItsLocalPlacement) {
  Engine::Transform& content = bar->content->GetTransform();
  const Engine::Vector3 local = content.LocalPosition();
  content.SetLocalEulerAngles(Engine::Vector3(0, 0, 30));
  bar->SetScreenPosition(ScreenPositionType::Bottom);
  EXPECT_EQ(content.Parent(), &bar->screenContainers.at(ScreenPositionType::Bottom)->GetTransform());
  EXPECT_EQ(content.LocalPosition(), local);
  EXPECT_EQ(content.LocalRotation(), Engine::IdentityRotation());
  bar->SetScreenPosition(ScreenPositionType::Left);
  EXPECT_EQ(content.Parent(), &bar->screenContainers.at(ScreenPositionType::Left)->GetTransform());
}

}  // namespace
