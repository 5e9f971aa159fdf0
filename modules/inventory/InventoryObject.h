// An authored data asset naming an inventory; several components share one as the player's
// inventory and reach its facade through it.
#pragma once

#include <memory>
#include <string>

#include "modules/inventory/IHasInventory.h"
#include "modules/inventory/Inventory.h"

namespace Vesk::InventoryModule::Models {

class InventoryObject final : public ::Vesk::InventoryModule::IHasInventory {
 public:
  // The facade for `inventory`, made on first use (after the module is initialised) and kept.
  ::Vesk::InventoryModule::Inventory& Inventory() override;

  std::string inventory;  // authored inventory id

 private:
  std::unique_ptr<::Vesk::InventoryModule::Inventory> _inventory;
};

}  // namespace Vesk::InventoryModule::Models
