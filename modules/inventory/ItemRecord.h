// One item of an inventory in the stored record: the item id and the owned quantity.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk::InventoryModule::Models {

struct ItemRecord {
  std::string id;
  std::int32_t quantity = 0;
};

}  // namespace Vesk::InventoryModule::Models
