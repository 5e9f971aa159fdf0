// The height readout: a pill under the level label with an up arrow and the height.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/LabelFitter.h"

namespace Content::Hud {

// Builds the pill with a fixed arrow in a badge and a separate value label. The arrow gets no
// handle, as only the value changes.
Engine::SceneObject& BuildHeightDisplay(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::HeightDisplayController;
  const Engine::ContentNode look = Look("height");
  Engine::SceneObject& root = ScreenRoot(world, parent, HeightDisplayController::CLASS_NAME, look, false);
  auto& content = Rect(world, "Content", &root.GetTransform(), look.Child("content"));
  auto& pill = Image(world, "Pill", &content.GetTransform(), look.Child("pill"));
  auto& badge = Image(world, "ArrowBadge", &pill.GetTransform(), look.Child("arrowBadge"));
  Label(world, "Arrow", &badge.GetTransform(), look.Child("arrow"));
  auto& value = Label(world, "Value", &pill.GetTransform(), look.Child("value"));
  // The fitter sits on the value alone, since its text varies in length with the height.
  value.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();

  auto& controller = root.AddComponent<HeightDisplayController>();
  // The controller stays on the root, outside Content, so hiding Content does not deactivate the
  // controller's own object.
  controller.content = Engine::Handle<Engine::SceneObject>(&content.Owner());
  controller.height = Engine::Handle<Engine::UI::Label>(&value);
  return root;
}

}  // namespace Content::Hud
