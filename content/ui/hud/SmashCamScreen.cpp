// The replay overlay: cinema bars top and bottom, and in the top one a red recording dot with
// "REPLAY" and a slow motion caption (the bottom bar may lie under an ad banner).
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "game/ui/hud/SmashCamController.h"

namespace Content::Hud {

Engine::SceneObject& BuildSmashCam(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::SmashCamController;
  const Engine::ContentNode look = Look("smashCam");
  Engine::SceneObject& root = ScreenRoot(world, parent, SmashCamController::CLASS_NAME, look, true);
  auto& top = Image(world, "TopBar", &root.GetTransform(), look.Child("topBar"));
  Image(world, "Dot", &top.GetTransform(), look.Child("dot"));
  Label(world, "Replay", &top.GetTransform(), look.Child("label"));
  Label(world, "Caption", &top.GetTransform(), look.Child("caption"));
  Image(world, "BottomBar", &root.GetTransform(), look.Child("bottomBar"));
  root.AddComponent<SmashCamController>();
  return root;
}

}  // namespace Content::Hud
