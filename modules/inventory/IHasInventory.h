// Anything that gives access to an inventory facade (the player's inventory object, the player).
#pragma once

#include "modules/inventory/Inventory.h"

namespace Vesk::InventoryModule {

class IHasInventory {
 public:
  virtual ~IHasInventory() = default;
  virtual ::Vesk::InventoryModule::Inventory& Inventory() = 0;
};

}  // namespace Vesk::InventoryModule
