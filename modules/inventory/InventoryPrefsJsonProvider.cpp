// Reading and writing the stored inventory record, with the repairs for records that do not load.
#include "modules/inventory/InventoryPrefsJsonProvider.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/prefs/KeptAside.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "modules/inventory/ItemDatabaseModule.h"

namespace Vesk::InventoryModule::Runtime {

namespace {

// Insertion-ordered, so objects are written with their keys in the order they are set.
using Json = nlohmann::ordered_json;

// The record parsed but is not laid out as this provider writes it.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsBlank(const std::string& text) {
  // The characters are taken as unsigned because std::isspace is undefined for negative values,
  // which bytes of non-ASCII text can be where char is signed.
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

// Null means the key is absent. A key holding a JSON null still gives a pointer and then fails the
// caller's type check. The pointer refers into the parsed document and must not outlive it.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::int32_t ReadQuantity(const Json& value, const std::string& where) {
  // Tested first because the library's is_number_integer is also true for unsigned values. The
  // parser stores 7 as unsigned and −7 as signed, while 7.0 is a floating-point number and is
  // rejected as no integer.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(v);
  } else {
    throw RecordError(fmt::format("the quantity of {} is not an integer", where));
  }
  // Reached from both integer branches when the range test fails, for example with 2147483648, one
  // more than the largest 32-bit value.
  throw RecordError(fmt::format("the quantity of {} does not fit in 32 bits", where));
}

// The items of a readable record that are set aside (a quantity that is missing, not a whole number
// or beyond 32 bits), each as the text of its warning.
using SetAside = std::vector<std::string>;

// Problems are split in two: a wrong layout throws out of this function and makes the whole record
// unreadable, while a bad quantity only adds a line to setAside.
Models::InventoryData ReadInventory(const Json& value, std::size_t index, SetAside& setAside) {
  if (!value.is_object()) throw RecordError(fmt::format("inventory #{} is not an object", index));
  const Json* id = Member(value, "id");
  if (!id || !id->is_string()) throw RecordError(fmt::format("inventory #{} has no string \"id\"", index));
  Models::InventoryData inventory;
  inventory.id = id->get<std::string>();

  const Json* records = Member(value, "records");
  if (!records) return inventory;  // an absent list reads as empty
  if (!records->is_array())
    throw RecordError(fmt::format("\"records\" of inventory \"{}\" is not an array", inventory.id));
  std::set<std::string> seen;
  for (std::size_t i = 0; i < records->size(); ++i) {
    const Json& record = (*records)[i];
    if (!record.is_object())
      throw RecordError(fmt::format("record #{} of inventory \"{}\" is not an object", i, inventory.id));
    const Json* itemId = Member(record, "id");
    if (!itemId || !itemId->is_string())
      throw RecordError(fmt::format("record #{} of inventory \"{}\" has no string \"id\"", i, inventory.id));
    Models::ItemRecord item;
    item.id = itemId->get<std::string>();
    const std::string where = fmt::format("item \"{}\" in inventory \"{}\"", item.id, inventory.id);
    // The id is noted before its quantity is read, so a repeated item is caught even if its first
    // occurrence was set aside. Nothing in the record tells which of two quantities is right, so a
    // repeat rejects the whole record.
    if (!seen.insert(item.id).second) throw RecordError(fmt::format("{} appears more than once", where));
    // One bad quantity costs that item only: the rest of the inventory loads.
    const Json* quantity = Member(record, "quantity");
    // Only the quantity is read inside this try. Moving the layout checks above into it would turn
    // their errors into skipped items.
    try {
      if (!quantity) throw RecordError(fmt::format("{} has no quantity", where));
      item.quantity = ReadQuantity(*quantity, where);
    } catch (const RecordError& e) {
      setAside.push_back(e.what());
      continue;
    }
    inventory.records.push_back(std::move(item));
  }
  return inventory;
}

Models::ModuleData ReadModuleData(const Json& root, SetAside& setAside) {
  if (!root.is_object()) throw RecordError("the record is not a JSON object");
  Models::ModuleData data;
  const Json* inventories = Member(root, "inventories");
  if (!inventories) return data;  // an absent list reads as empty
  if (!inventories->is_array()) throw RecordError("\"inventories\" is not an array");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < inventories->size(); ++i) {
    Models::InventoryData inventory = ReadInventory((*inventories)[i], i, setAside);
    // Load adds inventories with TryAdd, which would silently ignore the second of two equal ids,
    // so the repeat has to be refused here.
    if (!seen.insert(inventory.id).second)
      throw RecordError(fmt::format("inventory \"{}\" appears more than once", inventory.id));
    data.inventories.push_back(std::move(inventory));
  }
  return data;
}

// Mirrors what ReadModuleData accepts, so a key changed here must change there too. One item gives
// {"inventories":[{"id":"account","records":[{"id":"gem","quantity":5}]}]}.
Json ToJson(const Models::ModuleData& data) {
  Json inventories = Json::array();
  for (const Models::InventoryData& inventory : data.inventories) {
    Json records = Json::array();
    for (const Models::ItemRecord& item : inventory.records) {
      Json record = Json::object();
      record["id"] = item.id;
      record["quantity"] = item.quantity;
      records.push_back(std::move(record));
    }
    Json object = Json::object();
    object["id"] = inventory.id;
    object["records"] = std::move(records);
    inventories.push_back(std::move(object));
  }
  Json root = Json::object();
  root["inventories"] = std::move(inventories);
  return root;
}

}  // namespace

std::string InventoryPrefsJsonProvider::KeepCopy(const std::string& baseKey, const std::string& text) {
  return Engine::KeepAside(baseKey, text);
}

InventoryMap InventoryPrefsJsonProvider::Unreadable(const std::string& text, const std::string& problem) {
  // The copy has to be made now: the caller goes on with an empty state, and the next successful
  // Write replaces the text under DataKey.
  const std::string key = KeepCopy(UnreadableKey, text);
  Engine::Log::Error(fmt::format(
      "Inventory: the stored record \"{}\" cannot be read ({}); it is kept under \"{}\" and the inventory "
      "starts empty",
      DataKey, problem, key));
  // An empty map and not an exception, so InventoryModule::Initialize completes and adds its
  // account inventory.
  return InventoryMap{};
}

InventoryMap InventoryPrefsJsonProvider::Load() {
  InventoryMap inventories;
  // A record stored as a number is not ours to overwrite unseen: keep it aside like any other.
  if (Engine::PrefsStore* store = Engine::Prefs::Bound()) {
    // The type is checked on the store itself, before the text is fetched, so that a number stored
    // under this key is seen as a number and its value can be kept.
    const auto entry = store->Find(DataKey);
    if (entry && entry->type != Engine::PrefsStore::ValueType::String) {
      // Whatever is neither String nor Int is read as float here. A further value type in the
      // store would need its own branch, as std::get throws when the variant holds something else.
      const std::string original = entry->type == Engine::PrefsStore::ValueType::Int
                                       ? std::to_string(std::get<int>(entry->value))
                                       : Engine::NumberFormat::Shortest(std::get<float>(entry->value));
      return Unreadable(original, fmt::format("it is stored as {}, not as text", Engine::PrefsStore::TypeName(entry->type)));
    }
  }
  const std::string text = Engine::Prefs::GetString(DataKey, "");
  // Blank text counts as having no record yet: the state starts empty with no error logged and no
  // copy kept.
  if (IsBlank(text)) return inventories;

  Models::ModuleData data;
  SetAside setAside;
  try {
    auto parsed = Engine::BoundedJson::Parse<Json>(text);
    // A parse failure is reported through the result, while the handlers below take the exceptions
    // thrown by the JSON library and by the layout checks. All three end in Unreadable with the
    // original text.
    if (!parsed.Ok()) return Unreadable(text, parsed.error);
    data = ReadModuleData(parsed.value, setAside);
  } catch (const Json::exception& e) {
    return Unreadable(text, e.what());
  } catch (const RecordError& e) {
    return Unreadable(text, e.what());
  }

  // Empty until the first item is lost. Both loops below share it, so one load keeps one copy of
  // the text however many items are dropped, and each warning names the same key.
  std::string keptKey;
  // Runs only after the whole record was read. Warning during the read would report single items,
  // and keep a second copy, for a record that then turns out to be unreadable.
  for (const std::string& problem : setAside) {
    if (keptKey.empty()) keptKey = KeepCopy(DroppedItemsKey, text);
    Engine::Log::Warning(fmt::format("Inventory: {}; the item is set aside and the record is kept under \"{}\"", problem,
                                     keptKey));
  }
  for (const Models::InventoryData& inventory : data.inventories) {
    ItemMap items;
    for (const Models::ItemRecord& record : inventory.records) {
      ItemDatabaseModule::ItemDefinitionPtr definition;
      try {
        // Only std::invalid_argument is taken to mean an unknown item. Any other exception leaves
        // Load, and Initialize with it.
        definition = ItemDatabaseModule::GetItem(record.id);
      } catch (const std::invalid_argument&) {
        // An item a later build no longer has: drop it, keep the rest and the original text.
        if (keptKey.empty()) keptKey = KeepCopy(DroppedItemsKey, text);
        Engine::Log::Warning(fmt::format(
            "Inventory: the stored record names item \"{}\" (quantity {}) in inventory \"{}\", which the item "
            "database does not hold; the item is dropped and the record is kept under \"{}\"",
            record.id, record.quantity, inventory.id, keptKey));
        continue;
      }
      auto entry = std::make_shared<Models::InventoryEntry>(std::move(definition));
      entry->SetQuantity(record.quantity);
      items.TryAdd(record.id, std::move(entry));
    }
    // Added even when every item was dropped, so the inventory's id stays valid for later
    // additions. The ids were checked for repeats, so none is refused here.
    inventories.TryAdd(inventory.id, std::move(items));
  }
  return inventories;
}

void InventoryPrefsJsonProvider::Write(const InventoryMap& inventories) {
  Models::ModuleData data;
  for (const auto& [inventoryId, items] : inventories) {
    Models::InventoryData inventory;
    inventory.id = inventoryId;
    // Entries with quantity 0 are written as well, which preserves their place in the order across
    // a reload. A null entry is stored as 0.
    for (const auto& [itemId, entry] : items) inventory.records.push_back({itemId, entry ? entry->Quantity() : 0});
    data.inventories.push_back(std::move(inventory));
  }

  std::string text;
  try {
    // The text is built completely before the store is touched, which is what lets a failure here
    // leave the previous record as it was.
    text = ToJson(data).dump();
  } catch (const Json::exception& e) {
    // Only an id that is not UTF-8 gets here; the previous record stays rather than a broken one.
    Engine::Log::Error(fmt::format("Inventory: the state cannot be written ({}); the stored record is unchanged",
                                   e.what()));
    return;
  }
  // Replaces the whole record. Items that Load dropped are not in the state, so from here on they
  // exist only in the copy kept aside.
  Engine::Prefs::SetString(DataKey, text);
}

}  // namespace Vesk::InventoryModule::Runtime
