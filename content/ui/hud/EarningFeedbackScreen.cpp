// Money as it is earned: a pool of gold "+N" labels that rise from rolls and breaks, and a pill
// under the money counter with the level's running total.
#include <string>

#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "game/ui/feedback/EarningFeedbackController.h"
#include "game/ui/hud/LabelFitter.h"

namespace Content::Hud {

// Creates every popup label up front and gives the controller handles to them, so showing an
// earning needs no new objects. The popups live under their own field, apart from the total pill.
Engine::SceneObject& BuildEarningFeedback(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::EarningFeedbackController;
  const Engine::ContentNode look = Look("earning");
  Engine::SceneObject& root = ScreenRoot(world, parent, EarningFeedbackController::CLASS_NAME, look, true);
  auto& controller = root.AddComponent<EarningFeedbackController>();

  auto& field = Rect(world, "Popups", &root.GetTransform(), look.Child("field"));
  // At least one label is made: a popupCount of 0 gives 1, 6.9 is cut to 6, and a missing value
  // gives 8.
  const int count = std::max(1, static_cast<int>(look.Number("popupCount", 8)));
  for (int i = 0; i < count; ++i) {
    // All popups share one style node, so they differ only in name until the controller uses them.
    auto& label = Label(world, "Popup" + std::to_string(i), &field.GetTransform(), look.Child("popup"));
    controller.popups.emplace_back(&label);
  }
  auto& pill = Image(world, "TotalPill", &root.GetTransform(), look.Child("totalPill"));
  Panels::BuildCoin(world, "Coin", &pill.GetTransform(), look.Child("coin").Number("size", 64.0f), look.Child("coin").Vec2("position"));
  auto& total = Label(world, "Total", &pill.GetTransform(), look.Child("total"));
  total.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();
  // The group is the whole pill, so hiding it takes the coin and the total along.
  controller.totalGroup = Engine::Handle<Engine::SceneObject>(&pill.Owner());
  controller.totalLabel = Engine::Handle<Engine::UI::Label>(&total);
  // Each setting passes the controller's current value as its fallback, so a key missing from the
  // look keeps the controller's default.
  controller.popupLifetime = look.Number("popupLifetime", controller.popupLifetime);
  controller.popupRise = look.Number("popupRise", controller.popupRise);
  controller.popupOffset = look.Vec2("popupOffset", controller.popupOffset);
  controller.popupMargin = look.Vec2("popupMargin", controller.popupMargin);
  controller.mergeSeconds = look.Number("mergeSeconds", controller.mergeSeconds);
  controller.mergeRadius = look.Number("mergeRadius", controller.mergeRadius);
  controller.popupPrefix = look.Text("popupPrefix", controller.popupPrefix);
  controller.totalPrefix = look.Text("totalPrefix", controller.totalPrefix);
  return root;
}

}  // namespace Content::Hud
