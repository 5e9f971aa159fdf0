// The damage frame: a red screen-sized image cut out by a rounded mask, so only a border round
// the screen flashes and the play area stays clear.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/ui/CutoutMaskImage.h"
#include "engine/ui/Mask.h"
#include "game/ui/hud/DamageFrameController.h"

namespace Content::Hud {

Engine::SceneObject& BuildDamageFrame(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::DamageFrameController;
  const Engine::ContentNode look = Look("damageFrame");
  Engine::SceneObject& root = ScreenRoot(world, parent, DamageFrameController::CLASS_NAME, look, true);
  auto& hole = Image(world, "Hole", &root.GetTransform(), look.Child("hole"));
  hole.Owner().AddComponent<Engine::UI::Mask>().showMaskGraphic = false;
  // Stretched past the hole by the hole's margins: the whole screen but the hole.
  auto& frame = Image<Engine::UI::CutoutMaskImage>(world, "Frame", &hole.GetTransform(), look.Child("frame"));

  auto& controller = root.AddComponent<DamageFrameController>();
  controller.frame = Engine::Handle<Engine::UI::Image>(&frame);
  controller.increment = look.Number("increment", controller.increment);
  controller.decrement = look.Number("decrement", controller.decrement);
  return root;
}

}  // namespace Content::Hud
