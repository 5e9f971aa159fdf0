// Where the whole inventory state comes from and goes to; the module hands it over in one piece.
#pragma once

#include <memory>
#include <string>

#include "modules/inventory/InsertionOrderedMap.h"
#include "modules/inventory/InventoryEntry.h"

namespace Vesk::InventoryModule {

// Item id -> owned entry, in the order the items were first added.
using ItemMap = InsertionOrderedMap<std::string, std::shared_ptr<Models::InventoryEntry>>;
// Inventory id -> its items, in the order the inventories were created.
using InventoryMap = InsertionOrderedMap<std::string, ItemMap>;

class IInventoryDataProvider {
 public:
  virtual ~IInventoryDataProvider() = default;
  virtual InventoryMap Load() = 0;
  virtual void Write(const InventoryMap& inventories) = 0;
};

}  // namespace Vesk::InventoryModule
