// The settings button of the HUD: a white disc with a blue rim and a gear in the top-right corner.
#include "content/ui/panels/PanelScreens.h"
#include "content/ui/panels/PanelStyle.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/panels/SettingsButtonController.h"

namespace Content::Panels {

// Nests three levels: the root carries the canvas and the controller, the container is what gets
// shown and hidden, and the inner object carries the button.
Engine::SceneObject& BuildSettingsButton(Engine::World& world, Engine::Transform* parent) {
  using Game::Scripts::UI::Controllers::SettingsButtonController;
  const PanelStyle style("settingsButton");
  auto& root = world.CreateObject(SettingsButtonController::CLASS_NAME, parent);
  // The fallback of 15 is below the game-over panel's 30, so that panel covers the button.
  root.AddComponent<Engine::UI::Canvas>().sortOrder = style.Integer("sortOrder", 15);

  auto& container = PlacedRect(world, "Settings", &root.GetTransform(), style["button"]);
  // Read again as a number because the shadow and the icon are centred rects with a size of their
  // own, while the disc and the rim simply fill the container.
  const Engine::Vector2 size = style["button"].Vec2("size", {132, 132});
  auto& open = FilledRect(world, "Open", &container.GetTransform());
  // The button sits on the parent of the shadow, disc, rim and icon, so all of them shrink
  // together on a press.
  auto& button = AddScaleButton(open.Owner(), style.Number("pressedScale", 0.9f, 0.5f, 1.0f));
  AddDropShadow(world, &open.GetTransform(), size, {0, 0}, style["shadow"].Vec2("offset", {0, -8}),
                style["shadow"].Colour("color", Engine::Color(0, 0, 0, 0.25f)), 0, true);
  auto& body = FilledRect(world, "Body", &open.GetTransform());
  // The disc is the raycast target for the button; the shadow and the rim are not.
  AddCircle(body.Owner(), style["body"].Colour("color", Engine::Color(1, 1, 1, 0.93f)), true);
  auto& rim = FilledRect(world, "Rim", &open.GetTransform());
  auto& ring = rim.Owner().AddComponent<Engine::UI::Image>();
  ring.shape = Engine::UI::ImageShape::Ring;
  ring.color = style["ring"].Colour("color", Engine::Color(0.21f, 0.64f, 0.95f, 1));
  ring.ringThickness = style["ring"].Number("thickness", 8);
  ring.raycastTarget = false;
  auto& icon = CentredRect(world, "Icon", &open.GetTransform(), size, style["icon"].OptionalVec2("position", {0, 0}));
  AddLabel(icon.Owner(), style["icon"]).wrap = false;

  auto& controller = root.AddComponent<SettingsButtonController>();
  controller.container = &container.Owner();
  controller.button = &button;
  // Only the container is hidden; the root stays active, and with it the controller that holds the
  // pointer needed to show it again.
  container.Owner().SetActive(false);  // shown by Open
  return root;
}

}  // namespace Content::Panels
