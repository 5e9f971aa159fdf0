// Where the authoring tools keep the item database and the item definitions; not read at run time.
#pragma once

namespace Vesk::InventoryModule {

class PkgConfig {
 public:
  PkgConfig() = delete;
  static constexpr const char* ModuleDataDirectory = "Assets/Vesk/Resources/ItemDatabase";
  static constexpr const char* ItemsSubDirectory = "Items";
  static constexpr const char* DatabaseFileName = "ItemDatabase.asset";
};

}  // namespace Vesk::InventoryModule
