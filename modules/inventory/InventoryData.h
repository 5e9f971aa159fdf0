// One inventory in the stored record: its id and its items in insertion order.
#pragma once

#include <string>
#include <vector>

#include "modules/inventory/ItemRecord.h"

namespace Vesk::InventoryModule::Models {

struct InventoryData {
  std::string id;
  std::vector<ItemRecord> records;
};

}  // namespace Vesk::InventoryModule::Models
