// The per-inventory facade over the static module.
#include "modules/inventory/Inventory.h"

#include <cctype>
#include <climits>
#include <stdexcept>
#include <utility>

#include "modules/inventory/InventoryModule.h"

namespace Vesk::InventoryModule {

namespace {

// An empty string counts as blank. The loop variable is unsigned because std::isspace is undefined
// for negative char values.
bool IsBlank(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

// The magnitude of an amount. The smallest 32-bit value has none that fits: refuse it rather than
// turn an add into a remove.
int Magnitude(int quantity) {
  if (quantity == INT_MIN) throw std::overflow_error("Negating the minimum value of a twos complement number is invalid.");
  return quantity < 0 ? -quantity : quantity;
}

}  // namespace

Inventory::Inventory() : Inventory(InventoryModule::AccountInventory) {}

Inventory::Inventory(std::string id) : _id(std::move(id)) {
  // A blank id creates nothing. An inventory created here before InventoryModule::Initialize is
  // lost when that call replaces the whole state, so make facades after it.
  if (!IsBlank(_id) && !InventoryModule::IsInventoryValid(_id)) InventoryModule::CreateInventory(_id);
  // The module's events cover all inventories, so both handlers go through a filter on _id.
  _addedSubscription = Engine::ScopedSubscription::To(InventoryModule::Added,
      [this](const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change) {
        OnItemAdded(inventory, item, owned, change);
      });
  _removedSubscription = Engine::ScopedSubscription::To(InventoryModule::Removed,
      [this](const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change) {
        OnItemRemoved(inventory, item, owned, change);
      });
}

// The handlers hold `this`, so both subscriptions end before _id and the events are destroyed.
Inventory::~Inventory() {
  _addedSubscription.Reset();
  _removedSubscription.Reset();
}

// Added is not raised here: the module raises its own event and OnItemAdded passes it on.
void Inventory::Add(const ItemDefinitionPtr& item, int quantity) {
  InventoryModule::AddToInventory(_id, item, Magnitude(quantity));
}

void Inventory::Remove(const ItemDefinitionPtr& item, int quantity) {
  // An amount of -3 removes 3 and is reported as a change of -3, the same as an amount of 3.
  InventoryModule::RemoveFromInventory(_id, item, Magnitude(quantity));
}

int Inventory::GetOwned(const ItemDefinitionPtr& item) const { return InventoryModule::GetOwnedQuantity(_id, item); }

bool Inventory::HasItem(const ItemDefinitionPtr& item) const { return InventoryModule::IsInInventory(_id, item); }

// An unknown id gives an empty list here, whereas GetOwned and HasItem throw for it once the
// module is initialised.
std::vector<std::shared_ptr<Models::InventoryEntry>> Inventory::GetItems() const {
  return InventoryModule::GetItemList(_id);
}

void Inventory::OnItemAdded(const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change) {
  // Changes made through another facade, or directly on the module, arrive here too and are passed
  // on when the id matches.
  if (inventory != _id) return;
  Added.Raise(item, owned, change);
}

void Inventory::OnItemRemoved(const std::string& inventory, const ItemDefinitionPtr& item, int owned, int change) {
  if (inventory != _id) return;
  Removed.Raise(item, owned, change);
}

}  // namespace Vesk::InventoryModule
