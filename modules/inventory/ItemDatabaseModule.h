// Run-time access to the item database: loaded once from its resource, then looked up by item id.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "modules/inventory/ItemDatabase.h"
#include "modules/inventory/ItemDefinition.h"

namespace Vesk::InventoryModule {

class ItemDatabaseModule {
 public:
  using ItemDefinition = ::Vesk::ItemDatabaseModule::Models::ItemDefinition;
  using ItemDefinitionPtr = ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr;
  using ItemDatabase = ::Vesk::ItemDatabaseModule::Models::ItemDatabase;

  static constexpr const char* DatabaseResourcePath = "ItemDatabase/ItemDatabase";

  ItemDatabaseModule() = delete;

  // Loads the database resource of the current world and keeps it (until the next world).
  static void Initialize();
  // Every definition in the database's order; with a predicate, only those it accepts.
  static std::vector<ItemDefinitionPtr> GetItems(const std::function<bool(const ItemDefinition&)>& predicate = nullptr);
  // The definition under `id`; std::invalid_argument when the database holds none.
  static ItemDefinitionPtr GetItem(const std::string& id);

 private:
  static inline Engine::StaticField<std::shared_ptr<ItemDatabase>> _database{};
};

}  // namespace Vesk::InventoryModule
