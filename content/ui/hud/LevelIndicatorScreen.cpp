// The level label, large and centred at the top.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "game/ui/hud/LabelFitter.h"
#include "game/ui/hud/LevelIndicatorController.h"

namespace Content::Hud {

// The fitter goes on the label's own object, while the controller sits on the root and reaches the
// label through a handle. The root has no canvas group, as passThrough is false.
Engine::SceneObject& BuildLevelIndicator(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::LevelIndicatorController;
  const Engine::ContentNode look = Look("level");
  Engine::SceneObject& root = ScreenRoot(world, parent, LevelIndicatorController::CLASS_NAME, look, false);
  auto& label = Label(world, "Level", &root.GetTransform(), look.Child("label"));
  label.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();
  root.AddComponent<LevelIndicatorController>().levelText = Engine::Handle<Engine::UI::Label>(&label);
  return root;
}

}  // namespace Content::Hud
