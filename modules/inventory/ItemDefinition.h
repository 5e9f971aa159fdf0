// One kind of countable item (money is one): an authored data asset shared by every inventory
// that holds the item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Vesk::ItemDatabaseModule::Models {

class ItemDefinition {
 public:
  virtual ~ItemDefinition() = default;

  const std::string& Id() const { return id; }
  const std::string& Title() const { return title; }
  bool Consumable() const { return consumable; }
  std::int32_t MaxQuantity() const { return maxQuantity; }

  // Authored fields.
  bool editing = false;  // authoring tools only
  std::string id;        // key of the item in the database, in every inventory and in the record
  std::string title;     // shown to the player and named in error messages
  bool consumable = true;
  std::int32_t maxQuantity = 0;  // informative: the inventory does not enforce it
};

// How the inventory and its callers hold a definition: shared with the database that authored it.
using ItemDefinitionPtr = std::shared_ptr<const ItemDefinition>;

}  // namespace Vesk::ItemDatabaseModule::Models
