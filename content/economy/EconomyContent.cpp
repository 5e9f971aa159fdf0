// Authored economy data. Every resource is built afresh for each world; the database refers to
// the money item through its own resource, so both hand out the same object.
#include "content/economy/EconomyContent.h"

#include <any>
#include <limits>

#include "engine/assets/Assets.h"
#include "game/economy/UpgradeIconDictionary.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryObject.h"
#include "modules/inventory/ItemDatabase.h"
#include "modules/inventory/RepresentableItem.h"

namespace Content {

namespace {

using Vesk::ItemDatabaseModule::Models::ItemDatabase;
using Vesk::ItemDatabaseModule::Models::ItemDefinition;
using Vesk::ItemDatabaseModule::Models::RepresentableItem;

// Makes the one definition behind every coin amount. The id set here is also the key under which
// MakeItemDatabase files the item.
std::any MakeMoneyItem() {
  auto money = std::make_shared<RepresentableItem>();
  money->id = MONEY_ITEM_ID;
  money->title = "Coin";
  money->consumable = true;
  // The cap is the largest signed 32-bit value, 2147483647, so the item itself sets no lower
  // ceiling.
  money->maxQuantity = std::numeric_limits<std::int32_t>::max();
  money->thumbnail = "coin";  // the coin icon of the money counter
  // std::any keeps the exact type it is given and does not convert to a base on the way out, so
  // the pointer is stored as the ItemDefinition type that the loads of this resource name.
  return std::shared_ptr<ItemDefinition>(money);
}

std::any MakeItemDatabase() {
  auto database = std::make_shared<ItemDatabase>();
  // Loaded by path and used at once, so the money resource must be registered by the time this
  // maker runs.
  auto money = Engine::Resources::Load<ItemDefinition>(MONEY_ITEM_RESOURCE);
  database->definitions.TryAdd(money->Id(), money);
  return database;
}

std::any MakePlayerInventory() {
  auto object = std::make_shared<Vesk::InventoryModule::Models::InventoryObject>();
  // Taken from the module when the resource is built, not when it is registered.
  object->inventory = Vesk::InventoryModule::InventoryModule::AccountInventory;
  return object;
}

std::any MakeUpgradeIcons() {
  using Game::Scripts::Enums::UpgradeType;
  return std::make_shared<Game::Scripts::Controllers::UpgradeIconDictionary>(
      Game::Scripts::Controllers::UpgradeIconDictionary{
          {UpgradeType::Height, "upgrade_height"},
          {UpgradeType::Helmet, "upgrade_helmet"},
          {UpgradeType::Earning, "upgrade_earning"},
      });
}

}  // namespace

void RegisterEconomyContent() {
  // The flag belongs to the process and not to a world, and is set before the first registration.
  static bool registered = false;
  if (registered) return;
  registered = true;
  Engine::AssetSystem::RegisterResource(MONEY_ITEM_RESOURCE, MakeMoneyItem);
  Engine::AssetSystem::RegisterResource(ITEM_DATABASE_RESOURCE, MakeItemDatabase);
  Engine::AssetSystem::RegisterResource(PLAYER_INVENTORY_RESOURCE, MakePlayerInventory);
  Engine::AssetSystem::RegisterResource(UPGRADE_ICONS_RESOURCE, MakeUpgradeIcons);
}

std::shared_ptr<ItemDefinition> MoneyItem() { return Engine::Resources::Load<ItemDefinition>(MONEY_ITEM_RESOURCE); }

}  // namespace Content
