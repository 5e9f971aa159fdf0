// One owned item of an inventory: its definition and how many are owned (0 is kept as an entry).
#pragma once

#include <cstdint>
#include <utility>

#include "modules/inventory/ItemDefinition.h"

namespace Vesk::InventoryModule::Models {

class InventoryEntry {
 public:
  explicit InventoryEntry(::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr definition)
      : _definition(std::move(definition)) {}

  std::int32_t Quantity() const { return _quantity; }
  void SetQuantity(std::int32_t quantity) { _quantity = quantity; }
  const ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& Definition() const { return _definition; }

 private:
  std::int32_t _quantity = 0;
  ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr _definition;
};

}  // namespace Vesk::InventoryModule::Models
