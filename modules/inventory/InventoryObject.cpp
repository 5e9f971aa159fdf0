// The cached facade of an authored inventory object.
#include "modules/inventory/InventoryObject.h"

namespace Vesk::InventoryModule::Models {

::Vesk::InventoryModule::Inventory& InventoryObject::Inventory() {
  if (!_inventory) _inventory = std::make_unique<::Vesk::InventoryModule::Inventory>(inventory);
  return *_inventory;
}

}  // namespace Vesk::InventoryModule::Models
