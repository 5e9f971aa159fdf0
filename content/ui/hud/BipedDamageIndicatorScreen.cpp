// The body silhouette: a dark card on the left with a figure made of one rounded shape per bone.
#include <string>

#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/core/Log.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"

namespace Content::Hud {

namespace {

using Game::Scripts::Enums::HumanBodyPart;

HumanBodyPart PartNamed(const std::string& name) {
  static const std::pair<const char*, HumanBodyPart> NAMES[] = {
      {"Torso", HumanBodyPart::Torso},           {"LeftArm", HumanBodyPart::LeftArm},
      {"LeftLeg", HumanBodyPart::LeftLeg},       {"RightArm", HumanBodyPart::RightArm},
      {"RightLeg", HumanBodyPart::RightLeg},     {"Neck", HumanBodyPart::Neck},
      {"LeftForeArm", HumanBodyPart::LeftForeArm}, {"RightForeArm", HumanBodyPart::RightForeArm},
      {"LeftForeLeg", HumanBodyPart::LeftForeLeg}, {"RightForeLeg", HumanBodyPart::RightForeLeg}};
  for (const auto& [n, part] : NAMES)
    if (name == n) return part;
  return HumanBodyPart::Invalid;
}

}  // namespace

Engine::SceneObject& BuildBipedDamageIndicator(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::BipedDamageIndicatorController;
  const LookNode look = LookNode::At("body");
  Engine::SceneObject& root = ScreenRoot(world, parent, BipedDamageIndicatorController::CLASS_NAME, look, true);
  auto& controller = root.AddComponent<BipedDamageIndicatorController>();
  controller.defaultColor = look.Colour("defaultColor");
  controller.damagedColor = look.Colour("damagedColor");

  auto& content = Rect(world, "Content", &root.GetTransform(), look.Child("content"));
  Image(world, "Panel", &content.GetTransform(), look.Child("panel"));
  auto& figure = Rect(world, "Figure", &content.GetTransform(), look.Child("figure"));
  for (const LookNode& entry : look.Items("parts")) {
    auto& image = Image(world, entry.Text("name", "Part"), &figure.GetTransform(), entry);
    image.color = controller.defaultColor;
    const HumanBodyPart part = PartNamed(entry.Text("part"));
    if (part == HumanBodyPart::Invalid) {
      Engine::Log::Warning("HUD look: " + entry.Path() + " names no body part");
      continue;
    }
    controller.parts[part].images.emplace_back(&image);
  }
  controller.content = Engine::Handle<Engine::SceneObject>(&content.Owner());
  return root;
}

}  // namespace Content::Hud
