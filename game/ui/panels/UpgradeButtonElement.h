// One button of the upgrade panel: the upgrade's icon, name and price, enabled exactly when the
// player owns enough money, buying one level per click.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/economy/UpgradeType.h"
#include "modules/inventory/InventoryObject.h"
#include "modules/inventory/ItemDefinition.h"

namespace Game::Scripts::UI::Views::Elements {

class UpgradeButtonElement final : public Engine::Component {
 public:
  // Raised after a purchase through this button.
  Engine::Event<> MoneySpent;

  // Authored.
  Enums::UpgradeType upgradeType = Enums::UpgradeType::Height;
  std::shared_ptr<Vesk::InventoryModule::Models::InventoryObject> playerInventory;
  Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr money;
  Engine::Handle<Engine::UI::Image> icon;
  Engine::Handle<Engine::UI::Image> buttonBody;
  Engine::Color buttonColor{1, 1, 1, 1};
  Engine::Handle<Engine::UI::Label> nameText;
  Engine::Handle<Engine::UI::Label> costText;
  // The upgrade's level, in a tag of its own: levelFormat with "{0}" for the levels bought + 1.
  Engine::Handle<Engine::UI::Label> levelText;
  std::string levelFormat = "Lv {0}";
  // What a purchase of Earning now pays, shown for rewardSeconds above the button: rewardFormat
  // with "{roll}" and "{break}" for the new reward of a roll and of a break.
  Engine::Handle<Engine::UI::Label> rewardText;
  std::string rewardFormat = "+{roll} a roll, +{break} a break";
  float rewardSeconds = 1.6f;
  // While the price is out of reach: a shade over the whole button and the price in its warning
  // colour, so an unavailable upgrade reads as such at a glance, not as a slightly duller one.
  Engine::Handle<Engine::SceneObject> unaffordableShade;
  Engine::Color costColor{1, 1, 1, 1};
  Engine::Color unaffordableCostColor{1, 0.45f, 0.4f, 1};
  // Its click is bound to OnUpgraded when the element is created.
  Engine::Handle<Engine::UI::Button> button;
  // A purchase gives the icon a short pop to this scale (1: none).
  float purchasePopScale = 1.0f;
  float purchasePopDuration = 0.3f;

  // The upgrade's name: "Height", "Helmet" or "Earning".
  static const char* NameOf(Enums::UpgradeType type);

  // Icon from the upgrade controller's dictionary (a type without one is a key error), body
  // colour, name, price and enabled state.
  void Initialize();
  void SetName();
  // The current price as decimal text followed by "$" ("30$").
  void UpdateCost();
  void UpdateLevel();
  // Enabled exactly when the money owned covers the current price; the flag changes nothing.
  void UpdateInteractableStatus(bool isToggledByForce);
  void UpdateButtonStatus();
  // Removes the price from the player's inventory, buys one level, then raises MoneySpent. The
  // caller relies on the enabled state: clicks arrive only while the money covers the price.
  void OnUpgraded();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int OwnedMoney() const;
  int CurrentPrice() const;
  void PopIcon();
  void ShowReward();

  Engine::ScopedSubscription _clickSubscription;
  Engine::TweenHandle _reward;
};

}  // namespace Game::Scripts::UI::Views::Elements
