// The whole stored inventory record: every inventory in creation order.
#pragma once

#include <vector>

#include "modules/inventory/InventoryData.h"

namespace Vesk::InventoryModule::Models {

struct ModuleData {
  std::vector<InventoryData> inventories;
};

}  // namespace Vesk::InventoryModule::Models
