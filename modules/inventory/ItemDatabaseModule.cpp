// Loading and lookup of the item database.
#include "modules/inventory/ItemDatabaseModule.h"

#include <stdexcept>

#include "engine/assets/Assets.h"

namespace Vesk::InventoryModule {

void ItemDatabaseModule::Initialize() {
  // A missing resource is logged by the loader; lookups then find nothing.
  *_database = Engine::Resources::Load<ItemDatabase>(DatabaseResourcePath);
}

std::vector<ItemDatabaseModule::ItemDefinitionPtr> ItemDatabaseModule::GetItems(
    const std::function<bool(const ItemDefinition&)>& predicate) {
  std::vector<ItemDefinitionPtr> items;
  if (!*_database) return items;
  for (const auto& [id, definition] : (*_database)->definitions)
    if (definition && (!predicate || predicate(*definition))) items.push_back(definition);
  return items;
}

ItemDatabaseModule::ItemDefinitionPtr ItemDatabaseModule::GetItem(const std::string& id) {
  if (*_database)
    if (const ItemDefinitionPtr* definition = (*_database)->definitions.Find(id); definition && *definition)
      return *definition;
  throw std::invalid_argument("Item with id \"" + id + "\" doesn't exist!");
}

}  // namespace Vesk::InventoryModule
