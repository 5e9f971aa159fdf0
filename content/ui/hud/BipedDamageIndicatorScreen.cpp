// The body silhouette: a dark card on the left with a figure made of one rounded shape per bone.
#include <string>

#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/core/Log.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"

namespace Content::Hud {

using Game::Scripts::Enums::HumanBodyPart;

// The controller is added before the figure is built because each part needs its defaultColor and
// is entered in its parts as soon as it exists.
Engine::SceneObject& BuildBipedDamageIndicator(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::BipedDamageIndicatorController;
  const Engine::ContentNode look = Look("body");
  Engine::SceneObject& root = ScreenRoot(world, parent, BipedDamageIndicatorController::CLASS_NAME, look, true);
  auto& controller = root.AddComponent<BipedDamageIndicatorController>();
  controller.defaultColor = look.Colour("defaultColor");
  controller.damagedColor = look.Colour("damagedColor");

  auto& content = Rect(world, "Content", &root.GetTransform(), look.Child("content"));
  Image(world, "Panel", &content.GetTransform(), look.Child("panel"));
  auto& figure = Rect(world, "Figure", &content.GetTransform(), look.Child("figure"));
  for (const Engine::ContentNode& entry : look.Items("parts")) {
    auto& image = Image(world, entry.Text("name", "Part"), &figure.GetTransform(), entry);
    // Replaces whatever colour Style() took from the entry, so a "color" on a part has no effect:
    // the figure starts wholly in defaultColor.
    image.color = controller.defaultColor;
    const HumanBodyPart part = Game::Scripts::Enums::BodyPartNamed(entry.Text("part"));
    // An entry whose part comes back Invalid keeps its image, drawn in defaultColor, but the
    // controller gets no handle to it.
    if (part == HumanBodyPart::Invalid) {
      Engine::Log::Warning("HUD look: " + entry.Path() + " names no body part");
      continue;
    }
    // Images are appended, so two entries with the same "part" both end up under that one body
    // part.
    controller.parts[part].images.emplace_back(&image);
  }
  controller.content = Engine::Handle<Engine::SceneObject>(&content.Owner());
  return root;
}

}  // namespace Content::Hud
