// The inventory service: per inventory id, the owned quantity of each item, with an event on every
// change. The state lives in memory between Initialize (load) and Write (hand-over to storage).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "modules/inventory/IInventoryDataProvider.h"
#include "modules/inventory/InventoryEntry.h"
#include "modules/inventory/ItemDefinition.h"

namespace Vesk::InventoryModule {

// (inventory, item, owned after the change, signed change)
using ItemQuantityChangeDelegate =
    std::function<void(const std::string& inventory,
                       const ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& itemDefinition, int owned,
                       int change)>;

class InventoryModule {
 public:
  using ItemDefinitionPtr = ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr;
  using ItemQuantityChangeEvent = Engine::StaticEvent<const std::string&, const ItemDefinitionPtr&, int, int>;

  static constexpr const char* AccountInventory = "account";

  InventoryModule() = delete;

  // Raised after a quantity grew / shrank.
  static inline ItemQuantityChangeEvent Added{};
  static inline ItemQuantityChangeEvent Removed{};

  // Replaces the whole state with what the provider loads and makes sure "account" exists.
  static void Initialize(std::shared_ptr<IInventoryDataProvider> dataProvider);
  // Hands the whole state to the provider; nothing before Initialize.
  static void Write();

  static bool IsInventoryValid(const std::string& inventoryId);
  static void CreateInventory(const std::string& id);

  // Errors: std::runtime_error for an unknown inventory or an overdraw, std::invalid_argument for
  // removing a non-consumable item. Before Initialize every change is ignored.
  static void AddToInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition, int quantity);
  static void RemoveFromInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition,
                                  int quantity);
  static int GetOwnedQuantity(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition);
  static bool IsInInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition);

  // A new list of the inventory's entries in insertion order (empty for an unknown id).
  static std::vector<std::shared_ptr<Models::InventoryEntry>> GetItemList(const std::string& id);
  // The inventory's live map; the one shared empty map for an unknown id or before Initialize.
  static const ItemMap& GetInventory(const std::string& id);

  static bool IsInitialized() { return *_isInitialized; }

 private:
  [[noreturn]] static void ThrowUnknownInventory(const std::string& inventoryId);

  static inline Engine::StaticField<InventoryMap> _inventories{};
  static inline Engine::StaticField<std::shared_ptr<IInventoryDataProvider>> _dataProvider{};
  static inline Engine::StaticField<bool> _isInitialized{false};
  // Created once for the process; nobody can add to it through the const reference handed out.
  static inline const ItemMap NullInventory{};
};

}  // namespace Vesk::InventoryModule
