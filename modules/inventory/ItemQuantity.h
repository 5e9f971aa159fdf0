// An authored amount of an item, for data that names "so many of that item".
#pragma once

#include <cstdint>

#include "modules/inventory/ItemDefinition.h"

namespace Vesk::ItemDatabaseModule::Models {

struct ItemQuantity {
  ItemDefinitionPtr item;
  std::int32_t quantity = 0;
};

}  // namespace Vesk::ItemDatabaseModule::Models
