// The inventory operations, in the order of checks their callers rely on.
#include "modules/inventory/InventoryModule.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Saturating.h"

namespace Vesk::InventoryModule {

namespace {

// Adding saturates at the 32-bit limits (Engine::SaturatingAdd): a count past the top would read
// back as negative money. Removing wraps around (two's complement) instead of being undefined,
// as the stored integers do.
int WrappingSub(int a, int b) {
  // Unsigned subtraction is defined for every pair of values, where signed overflow is not. The
  // extreme case is negating the lowest int: 0 − (−2147483648) comes out as −2147483648 again.
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
int WrappingNegate(int a) { return WrappingSub(0, a); }

}  // namespace

// The flag is set last, so if the first load throws, the operations go on behaving as
// uninitialised. A second call replaces the map, which ends the life of references handed out by
// GetInventory.
void InventoryModule::Initialize(std::shared_ptr<IInventoryDataProvider> dataProvider) {
  assert(dataProvider && "InventoryModule::Initialize needs a data provider");
  *_dataProvider = std::move(dataProvider);
  *_inventories = (*_dataProvider)->Load();
  // An "account" that came with the loaded state keeps its items, because adding an id that is
  // present changes nothing.
  CreateInventory(AccountInventory);
  *_isInitialized = true;
}

void InventoryModule::Write() {
  if (!*_isInitialized) return;
  (*_dataProvider)->Write(*_inventories);
}

bool InventoryModule::IsInventoryValid(const std::string& inventoryId) {
  return _inventories->Contains(inventoryId);
}

// Works without looking at the initialised flag, since Initialize calls it before setting that
// flag. An inventory made earlier than Initialize is lost when the loaded state replaces the map.
void InventoryModule::CreateInventory(const std::string& id) { _inventories->TryAdd(id, ItemMap{}); }

void InventoryModule::ThrowUnknownInventory(const std::string& inventoryId) {
  throw std::runtime_error("Inventory \"" + inventoryId + "\" doesn't exist!");
}

void InventoryModule::AddToInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition,
                                     int quantity) {
  assert(itemDefinition && "AddToInventory needs an item definition");
  // Tested before the lookup, so an early call with an unknown id is ignored instead of throwing.
  if (!*_isInitialized) return;
  ItemMap* items = _inventories->Find(inventoryId);
  if (!items) ThrowUnknownInventory(inventoryId);

  std::shared_ptr<Models::InventoryEntry> entry;
  if (auto* existing = items->Find(itemDefinition->Id())) {
    entry = *existing;
    // The entry is shared with lists returned by GetItemList, so their holders see the new
    // quantity too.
    entry->SetQuantity(Engine::SaturatingAdd(entry->Quantity(), quantity));
  } else {
    entry = std::make_shared<Models::InventoryEntry>(itemDefinition);
    entry->SetQuantity(quantity);
    items->TryAdd(itemDefinition->Id(), entry);
  }
  // Raised once the map holds the new quantity, so a handler that asks for the owned amount gets
  // the same number as the event.
  Added.Raise(inventoryId, itemDefinition, entry->Quantity(), quantity);
}

void InventoryModule::RemoveFromInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition,
                                          int quantity) {
  assert(itemDefinition && "RemoveFromInventory needs an item definition");
  if (!*_isInitialized) return;
  // Comes before the inventory lookup: a non-consumable item gives std::invalid_argument even when
  // the inventory is unknown as well.
  if (!itemDefinition->Consumable())
    throw std::invalid_argument("Item \"" + itemDefinition->Id() + " - " + itemDefinition->Title() +
                                "\" is not consumable!");
  ItemMap* items = _inventories->Find(inventoryId);
  if (!items) ThrowUnknownInventory(inventoryId);

  auto* existing = items->Find(itemDefinition->Id());
  // An item that was never added is passed over without error or event, while an entry standing at
  // 0 makes a removal of 1 throw below.
  if (!existing) return;
  Models::InventoryEntry& entry = **existing;
  // Owning 5 and removing 3 leaves 2 and raises (2, −3). Removing all 5 leaves the entry in place
  // with quantity 0, so the item keeps its position in the order.
  if (entry.Quantity() >= quantity) {
    entry.SetQuantity(WrappingSub(entry.Quantity(), quantity));
    Removed.Raise(inventoryId, itemDefinition, entry.Quantity(), WrappingNegate(quantity));
    return;
  }
  throw std::runtime_error(fmt::format("Inventory \"{0}\" owns {1} \"{2} - {3}\", but you want to remove \"{4}\"!",
                                       inventoryId, entry.Quantity(), itemDefinition->Id(),
                                       itemDefinition->Title(), quantity));
}

int InventoryModule::GetOwnedQuantity(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition) {
  assert(itemDefinition && "GetOwnedQuantity needs an item definition");
  if (!*_isInitialized) return 0;
  const ItemMap* items = _inventories->Find(inventoryId);
  if (!items) ThrowUnknownInventory(inventoryId);
  const auto* entry = items->Find(itemDefinition->Id());
  return entry ? (*entry)->Quantity() : 0;
}

bool InventoryModule::IsInInventory(const std::string& inventoryId, const ItemDefinitionPtr& itemDefinition) {
  // Testing the quantity and not the presence of an entry makes an item that was used up count as
  // absent.
  return *_isInitialized && GetOwnedQuantity(inventoryId, itemDefinition) > 0;
}

std::vector<std::shared_ptr<Models::InventoryEntry>> InventoryModule::GetItemList(const std::string& id) {
  std::vector<std::shared_ptr<Models::InventoryEntry>> list;
  for (const auto& [itemId, entry] : GetInventory(id)) list.push_back(entry);
  return list;
}

const ItemMap& InventoryModule::GetInventory(const std::string& id) {
  if (!*_isInitialized) return NullInventory;
  // Unlike the quantity queries, an unknown id does not throw here, so GetItemList simply returns
  // an empty list for it.
  const ItemMap* items = _inventories->Find(id);
  return items ? *items : NullInventory;
}

}  // namespace Vesk::InventoryModule
