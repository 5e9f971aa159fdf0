// The praise message: big gold words with a navy outline, rising through a band below the middle.
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "game/ui/hud/EncouragementMessageController.h"

namespace Content::Hud {

// Nests the message as Content, Anchor, Message and puts the controller and view on the root. The
// view gets Content as a whole, while the controller gets the label itself for its text.
Engine::SceneObject& BuildEncouragementMessage(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::EncouragementMessageController;
  using UI::Views::EncouragementMessageView;
  const Engine::ContentNode look = Look("encouragement");
  Engine::SceneObject& root = ScreenRoot(world, parent, EncouragementMessageController::CLASS_NAME, look, true);
  auto& content = Rect(world, "Content", &root.GetTransform(), look.Child("content"));
  auto& anchor = Rect(world, "Anchor", &content.GetTransform(), look.Child("anchor"));
  auto& text = Label(world, "Message", &anchor.GetTransform(), look.Child("text"));

  // Both components are added before either is linked, because each holds a handle to the other.
  auto& controller = root.AddComponent<EncouragementMessageController>();
  auto& view = root.AddComponent<EncouragementMessageView>();
  controller.view = Engine::Handle<EncouragementMessageView>(&view);
  view.controller = Engine::Handle<EncouragementMessageController>(&controller);
  // Content sits below the root, so switching it off hides the message but leaves the controller
  // and view on an active object.
  view.contentRoot = Engine::Handle<Engine::SceneObject>(&content.Owner());
  controller._text = Engine::Handle<Engine::UI::Label>(&text);
  // The controller's own values serve as fallbacks, so the look needs to name only what it
  // changes.
  controller.lifetime = look.Number("lifetime", controller.lifetime);
  controller.movementDistance = look.Number("movementDistance", controller.movementDistance);
  controller.baseColor = look.Colour("baseColor", controller.baseColor);
  controller.fadedColor = look.Colour("fadedColor", controller.fadedColor);
  controller.fadeEase = EaseAt(look, "fadeEase", controller.fadeEase);
  return root;
}

}  // namespace Content::Hud
