// Keeps the whole inventory state as one compact JSON text under one key of the store.
//
// A stored record that cannot be taken as it is never stops start-up and is never lost: its text
// is copied, untouched, to "vesk_inventory.unreadable" (or, when that key is taken by another text,
// to the first free "vesk_inventory.unreadable.2", ".3", ...; the same text is kept only once).
//   - It does not parse, has the wrong layout or types, or repeats an inventory id or an item id
//     within an inventory: an error is logged and the state starts empty (the module then creates
//     "account").
//   - It names items the item database does not hold, or gives an item a quantity that is missing,
//     not a whole number or outside 32 bits: each such item is dropped with a warning; everything
//     else loads.
// The copy and the next write of the record reach the disk in the same flush, so a crash in
// between leaves the original text in place.
#pragma once

#include <string>

#include "modules/inventory/IInventoryDataProvider.h"
#include "modules/inventory/ModuleData.h"

namespace Vesk::InventoryModule::Runtime {

class InventoryPrefsJsonProvider final : public IInventoryDataProvider {
 public:
  static constexpr const char* DataKey = "vesk_inventory";
  static constexpr const char* UnreadableKey = "vesk_inventory.unreadable";
  // Where the original record goes when it was readable but some items were dropped (unknown to the
  // database, or with a bad quantity) and the rest loaded.
  static constexpr const char* DroppedItemsKey = "vesk_inventory.dropped-items";

  InventoryMap Load() override;
  // Replaces the stored text; does not flush the store (the caller does, right after).
  void Write(const InventoryMap& inventories) override;

 private:
  // Copies `text` to the first key of the `baseKey` series that is free or already holds it.
  static std::string KeepCopy(const std::string& baseKey, const std::string& text);
  // Keeps the text, logs the problem and answers the empty state.
  static InventoryMap Unreadable(const std::string& text, const std::string& problem);
};

}  // namespace Vesk::InventoryModule::Runtime
