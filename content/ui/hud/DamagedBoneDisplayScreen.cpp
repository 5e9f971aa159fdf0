// The bone close-up: a white card on the right with a red "OUCH!" ribbon and a rounded window
// showing the close-up camera's render texture. It pops over the fall while the player may still
// hold, so it has no blockers and lets every press through.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/ui/Mask.h"
#include "game/ui/hud/DamagedBoneDisplayController.h"

namespace Content::Hud {

Engine::SceneObject& BuildDamagedBoneDisplay(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::DamagedBoneDisplayController;
  using UI::Views::DamagedBoneDisplayView;
  const Engine::ContentNode look = Look("boneDisplay");
  Engine::SceneObject& root = ScreenRoot(world, parent, DamagedBoneDisplayController::CLASS_NAME, look, true);
  auto& content = Rect(world, "Content", &root.GetTransform(), look.Child("content"));
  Image(world, "Shadow", &content.GetTransform(), look.Child("shadow"));
  Image(world, "Card", &content.GetTransform(), look.Child("card"));
  auto& window = Image(world, "Window", &content.GetTransform(), look.Child("window"));
  window.Owner().AddComponent<Engine::UI::Mask>();
  auto& picture = Image(world, "Picture", &window.GetTransform(), look.Child("picture"));
  picture.sprite = "rt:" + look.Text("renderTexture");
  auto& ribbon = Image(world, "Ribbon", &content.GetTransform(), look.Child("ribbon"));
  Label(world, "Caption", &ribbon.GetTransform(), look.Child("caption"));

  auto& controller = root.AddComponent<DamagedBoneDisplayController>();
  auto& view = root.AddComponent<DamagedBoneDisplayView>();
  controller.view = Engine::Handle<DamagedBoneDisplayView>(&view);
  view.controller = Engine::Handle<DamagedBoneDisplayController>(&controller);
  view.contentRoot = Engine::Handle<Engine::SceneObject>(&content.Owner());
  view.duration = look.Number("duration", view.duration);
  view.openingEase = EaseAt(look, "openingEase", view.openingEase);
  view.closingEase = EaseAt(look, "closingEase", view.closingEase);
  // It opens at the first impact, inside the freeze and the slowdown.
  view.realTime = true;
  content.Owner().SetActive(false);
  return root;
}

}  // namespace Content::Hud
