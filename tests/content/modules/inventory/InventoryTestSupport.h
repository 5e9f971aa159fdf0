// Shared set-up of the inventory tests: a fresh world and store with the economy content, the
// database initialised, and helpers for items and errors.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/economy/EconomyContent.h"
#include "engine/assets/Assets.h"
#include "modules/inventory/InventoryModule.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"
#include "modules/inventory/ItemDatabaseModule.h"
#include "support/GameTestWorld.h"

namespace InventoryTest {

using Vesk::InventoryModule::InventoryModule;
using Vesk::InventoryModule::ItemDatabaseModule;
using Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider;
using Vesk::ItemDatabaseModule::Models::ItemDefinition;
using Vesk::ItemDatabaseModule::Models::ItemDefinitionPtr;

inline const std::string ACCOUNT = InventoryModule::AccountInventory;

// An item that is not in the database, for the error cases.
inline ItemDefinitionPtr MakeItem(const std::string& id, const std::string& title, bool consumable) {
  auto item = std::make_shared<ItemDefinition>();
  item->id = id;
  item->title = title;
  item->consumable = consumable;
  return item;
}

// Runs `call` and expects an error of exactly the family E with exactly `message`.
template <class E, class F>
void ExpectError(F&& call, const std::string& message) {
  try {
    call();
  } catch (const E& e) {
    EXPECT_EQ(e.what(), message);
    return;
  }
  ADD_FAILURE() << "no error raised; expected: " << message;
}

class InventoryFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::RegisterEconomyContent();
    ItemDatabaseModule::Initialize();
    money = ItemDatabaseModule::GetItem(Content::MONEY_ITEM_ID);
  }

  // As the game root does at start-up: the database, then the inventory with the stored record.
  void StartInventory() {
    ItemDatabaseModule::Initialize();
    InventoryModule::Initialize(std::make_shared<InventoryPrefsJsonProvider>());
  }
  // A new world on the same store, with the inventory started again.
  void Relaunch() {
    game.Relaunch();
    SetUp();
    StartInventory();
  }
  std::string Stored(const std::string& key = InventoryPrefsJsonProvider::DataKey) {
    return game.Store().GetString(key, "<absent>");
  }

  Game::Testing::GameTestWorld game;
  ItemDefinitionPtr money;
};

}  // namespace InventoryTest
