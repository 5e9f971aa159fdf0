// The authored catalogue of items, loaded as one resource; each entry is keyed by the id of its
// definition.
#pragma once

#include <string>

#include "modules/inventory/InsertionOrderedMap.h"
#include "modules/inventory/ItemDefinition.h"

namespace Vesk::ItemDatabaseModule::Models {

class ItemDatabase {
 public:
  // Authored, in authoring order; the key of each entry equals the id of its definition.
  Vesk::InventoryModule::InsertionOrderedMap<std::string, ItemDefinitionPtr> definitions;
};

}  // namespace Vesk::ItemDatabaseModule::Models
