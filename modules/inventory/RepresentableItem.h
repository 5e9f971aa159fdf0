// An item with a picture: the thumbnail shown next to its count and a template that shows it in
// the world.
#pragma once

#include <string>

#include "engine/assets/Assets.h"
#include "modules/inventory/ItemDefinition.h"

namespace Vesk::ItemDatabaseModule::Models {

class RepresentableItem : public ItemDefinition {
 public:
  const std::string& Thumbnail() const { return thumbnail; }
  const Engine::AssetReference& ItemTemplate() const { return itemTemplate; }

  // Authored fields.
  std::string thumbnail;                // sprite id
  Engine::AssetReference itemTemplate;  // scene-object template; nothing in the game builds it
};

}  // namespace Vesk::ItemDatabaseModule::Models
