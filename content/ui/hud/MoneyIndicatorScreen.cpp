// The money counter: a dark pill in the top left with the coin and the count. The coin is the
// same shape-drawn coin the panels use, and sits where the coin flight lands.
#include <memory>

#include "content/economy/EconomyContent.h"
#include "content/ui/panels/PanelStyle.h"
#include "content/ui/hud/HudLook.h"
#include "content/ui/hud/HudScreens.h"
#include "engine/assets/Assets.h"
#include "game/ui/hud/ImageIconDisplay.h"
#include "game/ui/hud/LabelFitter.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/hud/UiTextNumberDisplay.h"

namespace Content::Hud {

// Builds the counter as one object tree, with the coin and the count inside a pill under the root,
// then wires it to the controller on the root. The widgets come first because the controller's two
// displays hold handles to the count label and the coin image. The inventory and the currency item
// are loaded from assets, so the controller has its data and both displays before the root is
// returned.
Engine::SceneObject& BuildMoneyIndicator(Engine::World& world, Engine::Transform* parent) {
  using UI::Controllers::MoneyIndicatorController;
  const Engine::ContentNode look = Look("money");
  Engine::SceneObject& root = ScreenRoot(world, parent, MoneyIndicatorController::CLASS_NAME, look, false);
  auto& pill = Image(world, "Pill", &root.GetTransform(), look.Child("pill"));
  const Engine::ContentNode coinLook = look.Child("coin");
  Engine::SceneObject& coinObject = Panels::BuildCoin(world, "Coin", &pill.GetTransform(), coinLook.Number("size", 90.0f),
                                                     coinLook.Vec2("position"));
  auto& coin = *coinObject.GetComponent<Engine::UI::Image>();
  auto& count = Label(world, "Count", &pill.GetTransform(), look.Child("count"));
  count.Owner().AddComponent<Game::Scripts::UI::LabelFitter>();

  auto& controller = root.AddComponent<MoneyIndicatorController>();
  // The controller's own value is the fallback, so its default stays in force when the look gives
  // none.
  controller.landingSortOrder = look.Integer("landingSortOrder", controller.landingSortOrder);
  auto& assets = Engine::AssetSystem::Of(world);
  controller.inventory = assets.Load<Vesk::InventoryModule::Models::InventoryObject>(PLAYER_INVENTORY_RESOURCE);
  // The item loads under its base type ItemDefinition; the cast leaves the currency null when the
  // item is not a RepresentableItem.
  controller.currency = std::dynamic_pointer_cast<const Vesk::ItemDatabaseModule::Models::RepresentableItem>(
      assets.Load<Vesk::ItemDatabaseModule::Models::ItemDefinition>(MONEY_ITEM_RESOURCE));
  controller.numberDisplay =
      std::make_unique<Implementation::UiTextNumberDisplay>(Engine::Handle<Engine::UI::Label>(&count), look.Text("format"));
  controller.iconDisplay =
      std::make_unique<Implementation::IconDisplay::ImageIconDisplay>(Engine::Handle<Engine::UI::Image>(&coin));
  return root;
}

}  // namespace Content::Hud
