// The authored economy: the item database with the money item, the player's inventory object and
// the upgrade icons, registered as resources.
#pragma once

#include <memory>

#include "modules/inventory/ItemDatabaseModule.h"
#include "modules/inventory/ItemDefinition.h"

namespace Content {

inline constexpr const char* MONEY_ITEM_ID = "money";
inline constexpr const char* MONEY_ITEM_RESOURCE = "ItemDatabase/Items/Money";  // an ItemDefinition
inline constexpr const char* ITEM_DATABASE_RESOURCE = Vesk::InventoryModule::ItemDatabaseModule::DatabaseResourcePath;
inline constexpr const char* PLAYER_INVENTORY_RESOURCE = "Inventory/PlayerInventory";  // an InventoryObject
inline constexpr const char* UPGRADE_ICONS_RESOURCE = "Economy/UpgradeIconDictionary";

// Registers the resources above with the asset system (process-wide; calling again does nothing).
void RegisterEconomyContent();

// The money item of the current world: the same object the item database holds.
std::shared_ptr<Vesk::ItemDatabaseModule::Models::ItemDefinition> MoneyItem();

}  // namespace Content
