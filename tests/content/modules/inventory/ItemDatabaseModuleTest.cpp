// The item database: the authored money item, lookups by id and filtered lists in database order.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InventoryTestSupport.h"
#include "modules/inventory/ItemDatabase.h"
#include "modules/inventory/RepresentableItem.h"

namespace InventoryTest {
namespace {

using Vesk::ItemDatabaseModule::Models::ItemDatabase;
using Vesk::ItemDatabaseModule::Models::RepresentableItem;

// Checks what the item database module returns for the economy content, alone and with extra
// items. The fixture's SetUp has already initialised the module, so a test that adds definitions
// to the loaded resource calls Initialize again before it looks them up. Lists are reduced to
// their ids here, which lets one comparison check both membership and order.
std::vector<std::string> Ids(const std::vector<ItemDefinitionPtr>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item->Id());
  return ids;
}

using ItemDatabaseModuleTest = InventoryFixture;

TEST_F(ItemDatabaseModuleTest, HoldsTheMoneyItemUnderItsOwnIdAsAConsumableCoin) {
  ASSERT_TRUE(money);
  EXPECT_EQ(money->Id(), "money");
  EXPECT_EQ(money->Title(), "Coin");
  EXPECT_TRUE(money->Consumable());
  EXPECT_GT(money->MaxQuantity(), 1'000'000);
  // The database hands out the base type; the thumbnail needs the derived one, so a plain
  // definition under the money id fails here.
  const auto* coin = dynamic_cast<const RepresentableItem*>(money.get());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Thumbnail(), "coin");
  // Authored references to the money item and the database's entry are one object.
  EXPECT_EQ(money.get(), Content::MoneyItem().get());
  auto database = Engine::Resources::Load<ItemDatabase>(Content::ITEM_DATABASE_RESOURCE);
  // An entry filed under a different key would be found by one id and report another.
  for (const auto& [key, definition] : database->definitions)
    EXPECT_EQ(key, definition->Id());
}

TEST_F(ItemDatabaseModuleTest, AnUnknownIdFailsWithItsFixedMessage) {
  ExpectError<std::invalid_argument>([] { ItemDatabaseModule::GetItem("gem"); }, "Item with id \"gem\" doesn't exist!");
  ExpectError<std::invalid_argument>([] { ItemDatabaseModule::GetItem(""); }, "Item with id \"\" doesn't exist!");
}

TEST_F(ItemDatabaseModuleTest, ListsItemsInDatabaseOrderFilteredByThePredicate) {
  auto database = Engine::Resources::Load<ItemDatabase>(Content::ITEM_DATABASE_RESOURCE);
  // Added in reverse alphabetical order, so a sorted list would not pass for one in database
  // order.
  database->definitions.TryAdd("zebra", MakeItem("zebra", "Zebra", false));
  database->definitions.TryAdd("apple", MakeItem("apple", "Apple", true));
  ItemDatabaseModule::Initialize();

  EXPECT_EQ(Ids(ItemDatabaseModule::GetItems()), (std::vector<std::string>{"money", "zebra", "apple"}));
  EXPECT_EQ(Ids(ItemDatabaseModule::GetItems([](const ItemDefinition& item) { return item.Consumable(); })),
            (std::vector<std::string>{"money", "apple"}));
  EXPECT_TRUE(ItemDatabaseModule::GetItems([](const ItemDefinition&) { return false; }).empty());
  EXPECT_EQ(ItemDatabaseModule::GetItem("zebra")->Title(), "Zebra");
}

TEST_F(ItemDatabaseModuleTest, EachWorldLoadsItsOwnDatabase) {
  Engine::Resources::Load<ItemDatabase>(Content::ITEM_DATABASE_RESOURCE)
      ->definitions.TryAdd("zebra", MakeItem("zebra", "Zebra", false));
  ItemDatabaseModule::Initialize();
  // Relaunches the world directly, because the fixture's own Relaunch would initialise the module
  // and replace the money member.
  game.Relaunch();
  // Not initialised in the new world: nothing to find.
  EXPECT_TRUE(ItemDatabaseModule::GetItems().empty());
  EXPECT_THROW(ItemDatabaseModule::GetItem("money"), std::invalid_argument);
  ItemDatabaseModule::Initialize();
  EXPECT_EQ(Ids(ItemDatabaseModule::GetItems()), (std::vector<std::string>{"money"}));
  // The member still owns the old world's definition, so its address cannot have been reused and
  // different pointers do mean different objects.
  EXPECT_NE(ItemDatabaseModule::GetItem("money"), money);
}

}  // namespace
}  // namespace InventoryTest
