// A facade bound to one inventory id: the module's operations for that inventory, and events for
// its own changes only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "modules/inventory/InventoryEntry.h"
#include "modules/inventory/ItemDefinition.h"

namespace Vesk::InventoryModule {

// (item, owned after the change, signed change)
using InventoryItemQuantityChangedDelegate =
    std::function<void(const ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr& item, int owned, int change)>;

class Inventory {
 public:
  using ItemDefinitionPtr = ::Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr;

  // Bound to "account".
  Inventory();
  // Creates the inventory when it does not exist yet and `id` is not blank.
  explicit Inventory(std::string id);
  ~Inventory();
  // The handlers capture this facade: it stays where it was made.
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;

  const std::string& Id() const { return _id; }

  // Both take the magnitude of `quantity`: a negative amount adds or removes as much.
  void Add(const ItemDefinitionPtr& item, int quantity);
  void Remove(const ItemDefinitionPtr& item, int quantity);
  int GetOwned(const ItemDefinitionPtr& item) const;
  bool HasItem(const ItemDefinitionPtr& item) const;
  std::vector<std::shared_ptr<Models::InventoryEntry>> GetItems() const;

  Engine::Event<const ItemDefinitionPtr&, int, int> Added;
  Engine::Event<const ItemDefinitionPtr&, int, int> Removed;

 private:
  void OnItemAdded(const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change);
  void OnItemRemoved(const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change);

  std::string _id;
  Engine::ScopedSubscription _addedSubscription;
  Engine::ScopedSubscription _removedSubscription;
};

}  // namespace Vesk::InventoryModule
