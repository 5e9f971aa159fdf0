// The inventory service and its facades: quantities, events, errors and the state before start-up.
#include <climits>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "InventoryTestSupport.h"
#include "modules/inventory/Inventory.h"
#include "modules/inventory/InventoryObject.h"
#include "modules/inventory/ItemDatabase.h"

namespace InventoryTest {
namespace {

using Vesk::InventoryModule::Inventory;
using Vesk::InventoryModule::Models::InventoryObject;

// (inventory, item id, owned, change) of every module event.
struct EventLog {
  using Entry = std::tuple<std::string, std::string, int, int>;
  // Both handlers capture this, so a log has to stay at one address while subscribed and must not
  // be copied or moved.
  EventLog() {
    added = InventoryModule::Added.Subscribe([this](const std::string& inv, const ItemDefinitionPtr& item, int owned,
                                                    int change) { addedEvents.emplace_back(inv, item->Id(), owned, change); });
    removed = InventoryModule::Removed.Subscribe(
        [this](const std::string& inv, const ItemDefinitionPtr& item, int owned, int change) {
          removedEvents.emplace_back(inv, item->Id(), owned, change);
        });
  }
  // The module's events outlive a log made inside a test. Without this, a later change would call
  // a handler whose log is gone.
  ~EventLog() {
    InventoryModule::Added.Unsubscribe(added);
    InventoryModule::Removed.Unsubscribe(removed);
  }
  std::vector<Entry> addedEvents, removedEvents;
  Engine::SubscriptionId added, removed;
};

using InventoryModuleTest = InventoryFixture;

// Starting with nothing stored creates the account inventory itself, but no entry in it: an item
// never added reads as quantity 0 and not as an error.
TEST_F(InventoryModuleTest, FreshInstallStartsWithOneEmptyAccountInventory) {
  StartInventory();
  EXPECT_TRUE(InventoryModule::IsInitialized());
  EXPECT_TRUE(InventoryModule::IsInventoryValid("account"));
  EXPECT_TRUE(InventoryModule::GetItemList(ACCOUNT).empty());
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 0);
  EXPECT_FALSE(InventoryModule::IsInInventory(ACCOUNT, money));
}

// Before start-up the calls that would otherwise throw return quietly, including those for an
// unknown inventory or a non-consumable item. The log is subscribed first, so an event from an
// ignored change would be caught.
TEST_F(InventoryModuleTest, BeforeInitializeEveryQueryIsEmptyAndEveryChangeIgnored) {
  EventLog events;
  const auto gem = MakeItem("gem", "Gem", false);
  InventoryModule::CreateInventory(ACCOUNT);  // even with the inventory present, nothing applies yet
  InventoryModule::AddToInventory(ACCOUNT, money, 5);
  InventoryModule::RemoveFromInventory(ACCOUNT, gem, 5);         // no error for a non-consumable
  InventoryModule::RemoveFromInventory("nowhere", money, 5);    // nor for an unknown inventory
  EXPECT_EQ(InventoryModule::GetOwnedQuantity("nowhere", money), 0);
  EXPECT_FALSE(InventoryModule::IsInInventory(ACCOUNT, money));
  EXPECT_TRUE(InventoryModule::GetItemList(ACCOUNT).empty());
  // Empty although the inventory was created above: until start-up the query doesn't reach the
  // created one.
  EXPECT_TRUE(InventoryModule::GetInventory(ACCOUNT).Empty());
  InventoryModule::Write();
  // Write leaves the key absent too, so writing too early can't put an empty state into the store.
  EXPECT_FALSE(game.Store().HasKey(InventoryPrefsJsonProvider::DataKey));
  EXPECT_TRUE(events.addedEvents.empty());
  EXPECT_TRUE(events.removedEvents.empty());
}

TEST_F(InventoryModuleTest, AddingCreatesTheEntryThenGrowsItAndReportsOwnedAndChange) {
  StartInventory();
  EventLog events;
  InventoryModule::AddToInventory(ACCOUNT, money, 5);
  InventoryModule::AddToInventory(ACCOUNT, money, 3);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 8);
  // An event carries the quantity after the change and then the change itself: 5 after adding 5,
  // then 8 after adding 3.
  EXPECT_EQ(events.addedEvents, (std::vector<EventLog::Entry>{{"account", "money", 5, 5}, {"account", "money", 8, 3}}));
  EXPECT_TRUE(events.removedEvents.empty());
  ASSERT_EQ(InventoryModule::GetItemList(ACCOUNT).size(), 1u);
  EXPECT_EQ(InventoryModule::GetItemList(ACCOUNT)[0]->Definition(), money);
}

// The module stores 25 for an item whose maximum is 10. A caller that wants the limit kept has to
// apply it before adding.
TEST_F(InventoryModuleTest, AddingIgnoresTheAuthoredMaximum) {
  StartInventory();
  auto capped = std::make_shared<ItemDefinition>();
  capped->id = "capped";
  capped->maxQuantity = 10;
  InventoryModule::AddToInventory(ACCOUNT, capped, 25);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, capped), 25);
}

TEST_F(InventoryModuleTest, RemovingEverythingKeepsAZeroEntryThatIsStillListedAndWritten) {
  StartInventory();
  EventLog events;
  InventoryModule::AddToInventory(ACCOUNT, money, 40);
  InventoryModule::RemoveFromInventory(ACCOUNT, money, 15);
  InventoryModule::RemoveFromInventory(ACCOUNT, money, 25);
  // Removals report a negative change: 40 - 15 leaves 25 with -15, then 25 - 25 leaves 0 with -25.
  EXPECT_EQ(events.removedEvents,
            (std::vector<EventLog::Entry>{{"account", "money", 25, -15}, {"account", "money", 0, -25}}));
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 0);
  // Being in the inventory means a quantity above 0, not the presence of an entry. The entry is
  // still listed below with quantity 0.
  EXPECT_FALSE(InventoryModule::IsInInventory(ACCOUNT, money));
  ASSERT_EQ(InventoryModule::GetItemList(ACCOUNT).size(), 1u);
  EXPECT_EQ(InventoryModule::GetItemList(ACCOUNT)[0]->Quantity(), 0);
  InventoryModule::Write();
  // Compares the stored text exactly, so a change to the field names, their order or the spacing
  // fails here.
  EXPECT_EQ(Stored(), R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":0}]}]})");
}

// Having no entry differs from having too few: this removal is ignored in silence, while taking 5
// from an entry of 3 throws.
TEST_F(InventoryModuleTest, RemovingAnItemNeverHeldDoesNothingAndRaisesNothing) {
  StartInventory();
  EventLog events;
  InventoryModule::RemoveFromInventory(ACCOUNT, money, 9);
  EXPECT_TRUE(events.removedEvents.empty());
  EXPECT_TRUE(InventoryModule::GetItemList(ACCOUNT).empty());
}

// Checks the exception type together with the exact text, for an unknown inventory, a
// non-consumable item and a removal larger than the stock.
TEST_F(InventoryModuleTest, MisuseFailsWithItsFixedMessage) {
  StartInventory();
  const auto gem = MakeItem("gem", "Gem", false);
  InventoryModule::AddToInventory(ACCOUNT, money, 3);
  // A non-consumable item can be added like any other; the check applies to removal alone.
  InventoryModule::AddToInventory(ACCOUNT, gem, 2);
  // Subscribed after the two valid additions, so an event in the log could come only from one of
  // the failing calls.
  EventLog events;

  ExpectError<std::runtime_error>([&] { InventoryModule::AddToInventory("nowhere", money, 1); },
                                  "Inventory \"nowhere\" doesn't exist!");
  ExpectError<std::runtime_error>([&] { InventoryModule::RemoveFromInventory("nowhere", money, 1); },
                                  "Inventory \"nowhere\" doesn't exist!");
  ExpectError<std::runtime_error>([&] { InventoryModule::GetOwnedQuantity("nowhere", money); },
                                  "Inventory \"nowhere\" doesn't exist!");
  ExpectError<std::runtime_error>([&] { InventoryModule::IsInInventory("nowhere", money); },
                                  "Inventory \"nowhere\" doesn't exist!");
  // The consumable check comes before the inventory lookup.
  ExpectError<std::invalid_argument>([&] { InventoryModule::RemoveFromInventory(ACCOUNT, gem, 1); },
                                     "Item \"gem - Gem\" is not consumable!");
  ExpectError<std::invalid_argument>([&] { InventoryModule::RemoveFromInventory("nowhere", gem, 1); },
                                     "Item \"gem - Gem\" is not consumable!");
  // Asking for 5 of 3 fails as a whole; it does not take the 3 that are there.
  ExpectError<std::runtime_error>([&] { InventoryModule::RemoveFromInventory(ACCOUNT, money, 5); },
                                  "Inventory \"account\" owns 3 \"money - Coin\", but you want to remove \"5\"!");

  // Quantities unchanged after the failures show that the checks run before anything is modified.
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 3);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, gem), 2);
  EXPECT_TRUE(events.addedEvents.empty());
  EXPECT_TRUE(events.removedEvents.empty());
}

// The order zebra, money, apple is not alphabetical, so a container sorted by id would fail here.
// Adding zebra a second time grows its entry without moving it to the end.
TEST_F(InventoryModuleTest, ItemListsKeepInsertionOrderAndAreNewLists) {
  StartInventory();
  const auto zebra = MakeItem("zebra", "Zebra", true);
  const auto apple = MakeItem("apple", "Apple", true);
  InventoryModule::AddToInventory(ACCOUNT, zebra, 1);
  InventoryModule::AddToInventory(ACCOUNT, money, 2);
  InventoryModule::AddToInventory(ACCOUNT, apple, 3);
  InventoryModule::AddToInventory(ACCOUNT, zebra, 1);
  auto list = InventoryModule::GetItemList(ACCOUNT);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Definition()->Id(), "zebra");
  EXPECT_EQ(list[1]->Definition()->Id(), "money");
  EXPECT_EQ(list[2]->Definition()->Id(), "apple");
  // Emptying the returned list must not empty the inventory: the caller gets a list of its own.
  list.clear();
  EXPECT_EQ(InventoryModule::GetItemList(ACCOUNT).size(), 3u);
}

// Compares addresses, not contents: the same empty map is returned before start-up and for any
// unknown id after it. Looking up an unknown inventory therefore creates nothing.
TEST_F(InventoryModuleTest, UnknownInventoriesShareOneEmptyMap) {
  const auto* beforeStart = &InventoryModule::GetInventory(ACCOUNT);
  StartInventory();
  const auto* first = &InventoryModule::GetInventory("nowhere");
  EXPECT_EQ(first, &InventoryModule::GetInventory("elsewhere"));
  EXPECT_EQ(first, beforeStart);
  EXPECT_TRUE(first->Empty());
  EXPECT_NE(first, &InventoryModule::GetInventory(ACCOUNT));
}

// Callers may hold the reference from GetInventory while more inventories are made. Storage that
// moves its maps as it grows would leave that reference dangling after some of the 200 creations.
TEST_F(InventoryModuleTest, TheLiveMapOfAnInventorySurvivesCreatingOthers) {
  StartInventory();
  const auto& account = InventoryModule::GetInventory(ACCOUNT);
  for (int i = 0; i < 200; ++i) InventoryModule::CreateInventory("chest" + std::to_string(i));
  InventoryModule::AddToInventory(ACCOUNT, money, 7);
  // Has to stop the test on failure, since the next line dereferences what Find returns.
  ASSERT_EQ(account.Size(), 1u);
  EXPECT_EQ((*account.Find("money"))->Quantity(), 7);
}

// Creating is safe to repeat: a facade for an inventory that already exists doesn't reset it.
TEST_F(InventoryModuleTest, CreatingAnExistingInventoryKeepsItsItems) {
  StartInventory();
  InventoryModule::AddToInventory(ACCOUNT, money, 4);
  InventoryModule::CreateInventory(ACCOUNT);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 4);
}

// The state belongs to the world, so a relaunch drops the started flag, the inventories and the
// subscriptions together. Code must start the module and subscribe again in each new world.
TEST_F(InventoryModuleTest, EveryWorldStartsUninitialisedAndEmpty) {
  StartInventory();
  InventoryModule::AddToInventory(ACCOUNT, money, 4);
  game.Relaunch();
  EXPECT_FALSE(InventoryModule::IsInitialized());
  EXPECT_FALSE(InventoryModule::IsInventoryValid(ACCOUNT));
  EXPECT_EQ(InventoryModule::Added.SubscriberCount(), 0u);
}

// --- The facade --------------------------------------------------------------------------------

using InventoryFacadeTest = InventoryFixture;

// The sign of an amount is dropped, so Add never takes away and Remove never gives: adding -10
// gives 10, and removing -7 leaves 3.
TEST_F(InventoryFacadeTest, TakesTheMagnitudeOfEveryAmount) {
  StartInventory();
  Inventory account;
  account.Add(money, -10);
  EXPECT_EQ(account.GetOwned(money), 10);
  account.Remove(money, -7);
  EXPECT_EQ(account.GetOwned(money), 3);
  EXPECT_TRUE(account.HasItem(money));
  // INT_MIN has no positive counterpart in an int, as 2147483648 is one above INT_MAX. The call
  // throws before the quantity changes.
  EXPECT_THROW(account.Add(money, INT_MIN), std::overflow_error);
  EXPECT_EQ(account.GetOwned(money), 3);
}

TEST_F(InventoryFacadeTest, AddsSaturateAtTheLargest32BitCount) {
  StartInventory();
  Inventory account;
  account.Add(money, INT_MAX - 5);
  // The true sum would be INT_MAX + 5; the quantity stops at INT_MAX instead.
  account.Add(money, 10);
  EXPECT_EQ(account.GetOwned(money), INT_MAX) << "never wraps to a negative count";
  account.Add(money, INT_MAX);
  EXPECT_EQ(account.GetOwned(money), INT_MAX);
}

// Both facades listen to the same module events and pass on those that carry their own inventory
// id. The chest's 50 must not show up in the account's list.
TEST_F(InventoryFacadeTest, RaisesEventsOnlyForItsOwnInventory) {
  StartInventory();
  Inventory account;
  Inventory chest("chest");
  std::vector<std::tuple<std::string, int, int>> accountEvents, chestEvents;
  account.Added.Subscribe([&](const ItemDefinitionPtr& item, int owned, int change) {
    accountEvents.emplace_back("added " + item->Id(), owned, change);
  });
  account.Removed.Subscribe([&](const ItemDefinitionPtr& item, int owned, int change) {
    accountEvents.emplace_back("removed " + item->Id(), owned, change);
  });
  chest.Added.Subscribe([&](const ItemDefinitionPtr& item, int owned, int change) {
    chestEvents.emplace_back("added " + item->Id(), owned, change);
  });

  chest.Add(money, 50);
  account.Add(money, 6);
  account.Remove(money, 2);
  // Goes past the facade, yet the account's handler hears it: facade events come from the module's
  // events and not from the facade's own Add and Remove.
  InventoryModule::AddToInventory(ACCOUNT, money, 1);  // changes through the module count too

  // 6 added, 2 removed to leave 4, then 1 more for 5, in the order of the calls.
  EXPECT_EQ(accountEvents, (std::vector<std::tuple<std::string, int, int>>{
                               {"added money", 6, 6}, {"removed money", 4, -2}, {"added money", 5, 1}}));
  EXPECT_EQ(chestEvents, (std::vector<std::tuple<std::string, int, int>>{{"added money", 50, 50}}));
  EXPECT_EQ(chest.GetOwned(money), 50);
  EXPECT_EQ(chest.GetItems().size(), 1u);
}

TEST_F(InventoryFacadeTest, CreatesItsInventoryUnlessTheIdIsBlank) {
  StartInventory();
  Inventory chest("chest");
  EXPECT_TRUE(InventoryModule::IsInventoryValid("chest"));
  // An id of spaces and tabs counts as blank just like an empty one: the facade can be
  // constructed, but no inventory is made for it.
  Inventory blank("  \t");
  Inventory empty("");
  EXPECT_FALSE(InventoryModule::IsInventoryValid("  \t"));
  EXPECT_FALSE(InventoryModule::IsInventoryValid(""));
  EXPECT_EQ(Inventory().Id(), "account");
}

TEST_F(InventoryFacadeTest, UnsubscribesWhenDestroyed) {
  StartInventory();
  // Counts taken beforehand make the checks relative, so they hold whatever else is subscribed to
  // the module.
  const auto added = InventoryModule::Added.SubscriberCount();
  const auto removed = InventoryModule::Removed.SubscriberCount();
  {
    // Lives in its own block so that its destructor runs before the counts are compared again.
    Inventory account;
    EXPECT_EQ(InventoryModule::Added.SubscriberCount(), added + 1);
    EXPECT_EQ(InventoryModule::Removed.SubscriberCount(), removed + 1);
  }
  EXPECT_EQ(InventoryModule::Added.SubscriberCount(), added);
  EXPECT_EQ(InventoryModule::Removed.SubscriberCount(), removed);
  // An addition after it is gone reaches the facade that is still there, and only that one.
  Inventory living;
  int heard = 0;
  living.Added.Subscribe([&](const ItemDefinitionPtr&, int, int) { ++heard; });
  InventoryModule::AddToInventory(ACCOUNT, money, 1);
  EXPECT_EQ(heard, 1);
}

// The object and its IHasInventory view must return the same facade, because a second one would
// subscribe to the module again and keep its own separate listeners.
TEST_F(InventoryFacadeTest, TheInventoryObjectMakesItsFacadeOnceAndSharesIt) {
  StartInventory();
  auto player = Engine::Resources::Load<InventoryObject>(Content::PLAYER_INVENTORY_RESOURCE);
  ASSERT_TRUE(player);
  // The loaded object holds just an inventory id; the facade is made from that id when Inventory()
  // is first called.
  EXPECT_EQ(player->inventory, "account");
  Vesk::InventoryModule::IHasInventory& holder = *player;
  Inventory& first = holder.Inventory();
  EXPECT_EQ(&first, &player->Inventory());
  EXPECT_EQ(first.Id(), "account");
  first.Add(money, 12);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 12);
  // A single subscription after two calls to Inventory() shows that one facade was made and then
  // reused.
  EXPECT_EQ(InventoryModule::Added.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace InventoryTest
