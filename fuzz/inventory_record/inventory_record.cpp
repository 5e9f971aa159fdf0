// The stored inventory record: whatever text (or number) the store holds, loading never throws,
// and nothing is lost: a record that does not load whole is kept, byte for byte, under its
// aside key, and what did load writes back to a record that loads the same again.
//
// Input: 0x01 then 4 bytes stores an int, 0x02 then 4 bytes a float; anything else is the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/economy/EconomyContent.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzCheck.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"
#include "modules/inventory/ItemDatabaseModule.h"
#include "fuzz/FuzzWorld.h"

namespace {

using Vesk::InventoryModule::ItemDatabaseModule;
using Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider;


std::string Written(InventoryPrefsJsonProvider& provider, const Vesk::InventoryModule::InventoryMap& map) {
  Engine::Prefs::DeleteKey(InventoryPrefsJsonProvider::DataKey);
  provider.Write(map);
  return Engine::Prefs::GetString(InventoryPrefsJsonProvider::DataKey, "<absent>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::PrefsStore& store = FuzzInput::SharedWorld().Store();
  FuzzInput::Quiet();
  Content::RegisterEconomyContent();
  ItemDatabaseModule::Initialize();
  store.DeleteAll();
  FuzzInput::Reader in(data, size);
  const std::uint8_t kind = size > 0 ? data[0] : 0;
  std::string original;  // the text the record is kept as when it cannot be taken
  if (kind == 0x01 || kind == 0x02) {
    in.Byte();
    if (kind == 0x01) {
      const auto v = in.Value<std::int32_t>();
      store.SetInt(InventoryPrefsJsonProvider::DataKey, v);
    } else {
      const auto v = in.Value<float>();
      store.SetFloat(InventoryPrefsJsonProvider::DataKey, v);
    }
  } else {
    original.assign(reinterpret_cast<const char*>(data), size);
    store.SetString(InventoryPrefsJsonProvider::DataKey, original);
  }

  // The store refuses a float that is not finite: then there is no record at all.
  const bool held = store.HasKey(InventoryPrefsJsonProvider::DataKey);
  InventoryPrefsJsonProvider provider;
  const auto loaded = provider.Load();
  const bool keptAside = store.HasKey(InventoryPrefsJsonProvider::UnreadableKey);
  const bool dropped = store.HasKey(InventoryPrefsJsonProvider::DroppedItemsKey);
  if (kind == 0x01 || kind == 0x02) {
    KF_FUZZ_REQUIRE(loaded.Size() == 0, "a record stored as a number loads nothing");
    if (held) KF_FUZZ_REQUIRE(keptAside, "a record stored as a number is kept aside");
  } else {
    if (keptAside)
      KF_FUZZ_REQUIRE(store.GetString(InventoryPrefsJsonProvider::UnreadableKey, "") == original,
                      "an unreadable record is kept byte for byte");
    if (dropped)
      KF_FUZZ_REQUIRE(store.GetString(InventoryPrefsJsonProvider::DroppedItemsKey, "") == original,
                      "a record with dropped items is kept byte for byte");
    KF_FUZZ_REQUIRE(!(keptAside && dropped), "a record is either unreadable or loaded");
    if (keptAside) KF_FUZZ_REQUIRE(loaded.Size() == 0, "an unreadable record starts the inventory empty");
  }
  for (const auto& [inventoryId, items] : loaded)
    for (const auto& [itemId, entry] : items)
      KF_FUZZ_REQUIRE(entry && entry->Definition() && entry->Definition()->id == itemId,
                      "every loaded item is one of the database's");

  // What loaded is written back and loads the same: the next launch sees this launch's state.
  const std::string first = Written(provider, loaded);
  const auto again = provider.Load();
  const std::string second = Written(provider, again);
  KF_FUZZ_REQUIRE(first == second, "the written record loads back to the same state");
  return 0;
}
