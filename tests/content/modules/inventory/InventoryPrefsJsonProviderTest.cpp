// The stored inventory record: its exact text, round trips, and what start-up does with a record
// that does not load as it is.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InventoryTestSupport.h"
#include "engine/core/Log.h"
#include "modules/inventory/ItemDatabase.h"

namespace InventoryTest {
namespace {

// Each test puts literal JSON text in the store, starts the inventory module with the prefs
// provider and compares three results: the module's state, the text under the store's keys and the
// captured log. Text written to the store has no effect until StartInventory or Relaunch reads it,
// and Relaunch keeps the store while replacing the world, so what survives it came from the
// record. Three outcomes are told apart: a record that loads, one that loads without some of its
// items, and one refused as a whole. In the last two the original text is kept under a second key.
const std::string DATA_KEY = InventoryPrefsJsonProvider::DataKey;
const std::string UNREADABLE_KEY = InventoryPrefsJsonProvider::UnreadableKey;
const std::string DROPPED_KEY = InventoryPrefsJsonProvider::DroppedItemsKey;
const std::string EMPTY_ACCOUNT = R"({"inventories":[{"id":"account","records":[]}]})";

// Flattens the module's state into strings so that one comparison covers inventories, items,
// quantities and item order. Only the three ids below are probed, always in this order, so the
// result says nothing about the order in which inventories are stored; the tests check that
// through the written text.
std::vector<std::string> InventoryIdsAndItems() {
  // "inventory:item=quantity" for every entry, plus "inventory:" for each inventory, in order.
  std::vector<std::string> out;
  for (const std::string& id : {std::string("account"), std::string("chest"), std::string("bag")}) {
    // An inventory that is not there adds nothing, not even its "id:" line, so "chest:" in an
    // expected list means the chest exists and is empty.
    if (!InventoryModule::IsInventoryValid(id)) continue;
    out.push_back(id + ":");
    for (const auto& entry : InventoryModule::GetItemList(id))
      out.push_back(id + ":" + entry->Definition()->Id() + "=" + std::to_string(entry->Quantity()));
  }
  return out;
}

class InventoryRecordTest : public InventoryFixture {
 protected:
  void SetUp() override {
    // The base goes first because it registers the economy content that the load below needs.
    // Relaunch calls SetUp too, and through the virtual call this override runs again, so the gem
    // and the key are put into each new world's database before a record is read.
    InventoryFixture::SetUp();
    // More items than money, so records can hold several.
    auto database = Engine::Resources::Load<Vesk::ItemDatabaseModule::Models::ItemDatabase>(Content::ITEM_DATABASE_RESOURCE);
    database->definitions.TryAdd("gem", MakeItem("gem", "Gem", true));
    database->definitions.TryAdd("key", MakeItem("key", "Key", false));
    // The base has already initialised the module, but before the gem and the key were added, so
    // it is initialised again with both in place.
    ItemDatabaseModule::Initialize();
  }
  void StoreRecord(const std::string& text) { game.Store().SetString(DATA_KEY, text); }
  void WriteAndExpect(const std::string& text) {
    InventoryModule::Write();
    EXPECT_EQ(Stored(), text);
  }
  // Relies on the severities being ordered: asking for Warning also finds errors. It covers what
  // was logged since the last Clear, or since the test began if there was none.
  bool LoggedAtLeast(Engine::LogSeverity severity) const {
    for (const auto& entry : log.Sink().entries)
      if (entry.severity >= severity) return true;
    return false;
  }

  // Constructed with the fixture, before SetUp runs, so start-up messages are captured as well. It
  // stays in place across every Relaunch.
  Engine::ScopedLogCapture log;
};

TEST_F(InventoryRecordTest, WritesTheFreshInstallExampleByteForByte) {
  StartInventory();
  InventoryModule::AddToInventory(ACCOUNT, money, 120);
  WriteAndExpect(R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":120}]}]})");
}

TEST_F(InventoryRecordTest, WritesAnInventoryWithoutItemsWithAnEmptyListAndLoadsItBack) {
  StartInventory();
  InventoryModule::CreateInventory("chest");
  WriteAndExpect(R"({"inventories":[{"id":"account","records":[]},{"id":"chest","records":[]}]})");
  Relaunch();
  EXPECT_TRUE(InventoryModule::IsInventoryValid("chest"));
  EXPECT_TRUE(InventoryModule::GetItemList("chest").empty());
}

// Flushing first clears whatever the start and the add left pending, so the change still pending
// at the end comes from Write alone.
TEST_F(InventoryRecordTest, AWriteDoesNotFlushTheStore) {
  StartInventory();
  InventoryModule::AddToInventory(ACCOUNT, money, 1);
  game.Store().Flush();
  InventoryModule::Write();
  EXPECT_TRUE(game.Store().HasPendingChanges());
}

// Records as this provider writes them load exactly and write back to the identical text.
TEST_F(InventoryRecordTest, LoadingThenWritingGivesTheIdenticalText) {
  struct Case {
    std::string text;
    std::vector<std::string> state;
  };
  // The second case shows why state and text are both checked. The chest is stored before the
  // account, yet the state lists the account first because the helper has a fixed order; only the
  // rewritten text proves that the stored order was kept. The quantities include both limits of a
  // 32-bit integer, 2147483647 and -2147483648.
  const std::vector<Case> cases = {
      {R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":120}]}]})",
       {"account:", "account:money=120"}},
      // Not sorted: inventories and items keep their stored order; zero and negative kept as stored.
      {R"({"inventories":[{"id":"chest","records":[{"id":"key","quantity":1},{"id":"gem","quantity":0}]},)"
       R"({"id":"account","records":[{"id":"money","quantity":-3},{"id":"gem","quantity":2147483647}]}]})",
       {"account:", "account:money=-3", "account:gem=2147483647", "chest:", "chest:key=1", "chest:gem=0"}},
      {R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":-2147483648}]},)"
       R"({"id":"bag","records":[]}]})",
       {"account:", "account:money=-2147483648", "bag:"}},
      {R"({"inventories":[{"id":"account","records":[{"id":"gem","quantity":5},{"id":"money","quantity":9}]}]})",
       {"account:", "account:gem=5", "account:money=9"}},
  };
  // Neither the store nor the log is cleared between cases, so a copy or a warning caused by an
  // earlier case would still be noticed later, and the log check after the loop covers them all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreRecord(c.text);
    Relaunch();
    EXPECT_EQ(InventoryIdsAndItems(), c.state);
    WriteAndExpect(c.text);
    EXPECT_FALSE(game.Store().HasKey(UNREADABLE_KEY));
  }
  EXPECT_FALSE(LoggedAtLeast(Engine::LogSeverity::Warning));
}

TEST_F(InventoryRecordTest, LoadedEntriesUseTheDatabaseDefinitions) {
  StoreRecord(R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":7}]}]})");
  StartInventory();
  // Compares pointers, not contents: the loaded entry must hold the database's own object. The add
  // below then joins that entry, 7 + 3 = 10.
  EXPECT_EQ(InventoryModule::GetItemList(ACCOUNT).at(0)->Definition(), ItemDatabaseModule::GetItem("money"));
  InventoryModule::AddToInventory(ACCOUNT, ItemDatabaseModule::GetItem("money"), 3);
  EXPECT_EQ(InventoryModule::GetOwnedQuantity(ACCOUNT, money), 10);
}

// Absent lists read as empty and unknown keys are ignored: these records are readable.
TEST_F(InventoryRecordTest, ReadsAbsentListsAsEmptyAndIgnoresUnknownKeys) {
  struct Case {
    std::string text;
    std::vector<std::string> state;
  };
  // The account exists even when the record does not name it: a record with only a chest gives
  // "account:" and "chest:". Empty or blank text counts as no inventories, not as a broken record.
  const std::vector<Case> cases = {
      {"", {"account:"}},
      {" \n\t ", {"account:"}},
      {"{}", {"account:"}},
      {R"({"inventories":[]})", {"account:"}},
      {R"({"inventories":[{"id":"chest"}]})", {"account:", "chest:"}},
      {R"({"version":3,"inventories":[{"records":[{"quantity":5,"id":"money","note":"x"}],"id":"account","tag":null}]})",
       {"account:", "account:money=5"}},
      {" \n{ \"inventories\" : [ { \"id\" : \"account\" , \"records\" : [ ] } ] }\n", {"account:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreRecord(c.text);
    Relaunch();
    EXPECT_EQ(InventoryIdsAndItems(), c.state);
    EXPECT_FALSE(game.Store().HasKey(UNREADABLE_KEY));
  }
  EXPECT_FALSE(LoggedAtLeast(Engine::LogSeverity::Warning));
}

// Each of these must not stop start-up: an error naming the problem, the text kept, an empty state.
TEST_F(InventoryRecordTest, ARecordThatDoesNotLoadIsKeptAndTheInventoryStartsEmpty) {
  struct Case {
    std::string text;
    std::string problem;  // part of the logged error
  };
  // A record is refused whole for a fault in its structure. The first text lacks its last two
  // closing brackets, and the fourth holds a byte that is not valid UTF-8. A null "inventories" is
  // refused although an absent one is readable. Repeated ids are refused rather than merged or
  // decided by the last one.
  const std::vector<Case> cases = {
      {R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":120}]})", "parse error"},
      {"not json", "parse error"},
      {R"({"inventories":[]} trailing)", "parse error"},
      {"{\"inventories\":[{\"id\":\"acc\xff\",\"records\":[]}]}", "parse error"},
      {"[]", "not a JSON object"},
      {"120", "not a JSON object"},
      {R"({"inventories":{}})", "\"inventories\" is not an array"},
      {R"({"inventories":null})", "\"inventories\" is not an array"},
      {R"({"inventories":[5]})", "inventory #0 is not an object"},
      {R"({"inventories":[{"records":[]}]})", "inventory #0 has no string \"id\""},
      {R"({"inventories":[{"id":"account","records":[]},{"id":7}]})", "inventory #1 has no string \"id\""},
      {R"({"inventories":[{"id":"account","records":{}}]})", "\"records\" of inventory \"account\" is not an array"},
      {R"({"inventories":[{"id":"account","records":["money"]}]})", "record #0 of inventory \"account\" is not an object"},
      {R"({"inventories":[{"id":"account","records":[{"quantity":1}]}]})", "record #0 of inventory \"account\" has no string \"id\""},
      {R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":5}]},{"id":"account","records":[]}]})",
       "inventory \"account\" appears more than once"},
      {R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":5},{"id":"gem","quantity":1},{"id":"money","quantity":6}]}]})",
       "item \"money\" in inventory \"account\" appears more than once"},
      // A repeat is a broken record even when the repeated item is one the database no longer has.
      {R"({"inventories":[{"id":"account","records":[{"id":"ruby","quantity":5},{"id":"ruby","quantity":6}]}]})",
       "item \"ruby\" in inventory \"account\" appears more than once"},
      {std::string(R"({"inventories":)") + std::string(5000, '[') + std::string(5000, ']') + "}", "nested deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Removes the copy kept by the previous case. With it still there, this text would go under a
    // numbered key and the check of the plain key would fail.
    game.Store().DeleteAll();
    StoreRecord(c.text);
    log.Sink().Clear();
    Relaunch();  // must not throw

    EXPECT_TRUE(log.Sink().Contains(c.problem, Engine::LogSeverity::Error));
    // The error must also name the key that holds the copy, so that someone reading the log can
    // find the text.
    EXPECT_TRUE(log.Sink().Contains(UNREADABLE_KEY, Engine::LogSeverity::Error));
    EXPECT_EQ(Stored(UNREADABLE_KEY), c.text);
    // Nothing read before the fault is kept: the text with money 5 followed by a second account
    // still starts without any money.
    EXPECT_EQ(InventoryIdsAndItems(), (std::vector<std::string>{"account:"}));
    // The game goes on with the empty state; the copy stays when the record is rewritten.
    InventoryModule::AddToInventory(ACCOUNT, money, 2);
    WriteAndExpect(R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":2}]}]})");
    EXPECT_EQ(Stored(UNREADABLE_KEY), c.text);
  }
}

TEST_F(InventoryRecordTest, AnItemTheDatabaseNoLongerHoldsIsDroppedAndTheRestKept) {
  const std::string text =
      R"({"inventories":[{"id":"account","records":[{"id":"ruby","quantity":4},{"id":"money","quantity":120},)"
      R"({"id":"gem","quantity":3}]},{"id":"chest","records":[{"id":"opal","quantity":1}]}]})";
  StoreRecord(text);
  StartInventory();

  // The chest loses its only item but stays as an empty inventory, and the remaining account items
  // keep their order.
  EXPECT_EQ(InventoryIdsAndItems(), (std::vector<std::string>{"account:", "account:money=120", "account:gem=3", "chest:"}));
  EXPECT_TRUE(log.Sink().Contains("\"ruby\"", Engine::LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("\"opal\"", Engine::LogSeverity::Warning));
  EXPECT_FALSE(LoggedAtLeast(Engine::LogSeverity::Error));
  EXPECT_EQ(Stored(DROPPED_KEY), text) << "kept under a key that says what happened";
  EXPECT_FALSE(game.Store().HasKey(UNREADABLE_KEY));
  EXPECT_FALSE(game.Store().HasKey(DROPPED_KEY + ".2"));  // one copy for the whole record

  WriteAndExpect(R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":120},{"id":"gem","quantity":3}]},)"
                 R"({"id":"chest","records":[]}]})");
  Relaunch();  // the rewritten record is normal again
  EXPECT_EQ(InventoryIdsAndItems(), (std::vector<std::string>{"account:", "account:money=120", "account:gem=3", "chest:"}));
  EXPECT_EQ(Stored(DROPPED_KEY), text);
  EXPECT_FALSE(game.Store().HasKey(DROPPED_KEY + ".2"));
}

TEST_F(InventoryRecordTest, AnItemWithABadQuantityIsSetAsideAndTheRestKept) {
  // Only a plain integer within 32 bits is accepted, so 120.0 and 1e3 are refused although their
  // values are whole. 2147483648 is one above the upper limit and -2147483649 one below the lower.
  // 18446744073709551615 is the largest unsigned 64-bit value and is still reported as out of
  // range; the longer number exceeds 64 bits and is reported as not an integer.
  const struct {
    const char* quantity;  // the money record's quantity member, or nothing
    const char* problem;   // part of the logged warning
  } cases[] = {
      {R"()", "item \"money\" in inventory \"account\" has no quantity"},
      {R"("quantity":"120")", "is not an integer"},
      {R"("quantity":120.5)", "is not an integer"},
      {R"("quantity":120.0)", "is not an integer"},
      {R"("quantity":1e3)", "is not an integer"},
      {R"("quantity":true)", "is not an integer"},
      {R"("quantity":null)", "is not an integer"},
      {R"("quantity":2147483648)", "does not fit in 32 bits"},
      {R"("quantity":-2147483649)", "does not fit in 32 bits"},
      {R"("quantity":18446744073709551615)", "does not fit in 32 bits"},
      {R"("quantity":99999999999999999999999)", "is not an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quantity);
    game.Store().DeleteAll();
    // Puts the bad money record between a good gem and a later chest, so that loading must go on
    // past it within the list and into the next inventory. The comma is added only with a
    // quantity: the empty case gives {"id":"money"}, which is valid JSON.
    const std::string text = std::string(R"({"inventories":[{"id":"account","records":[{"id":"gem","quantity":3},)") +
                             R"({"id":"money")" + (*c.quantity ? std::string(",") + c.quantity : "") +
                             R"(}]},{"id":"chest","records":[{"id":"gem","quantity":1}]}]})";
    StoreRecord(text);
    log.Sink().Clear();
    Relaunch();
    EXPECT_EQ(InventoryIdsAndItems(), (std::vector<std::string>{"account:", "account:gem=3", "chest:", "chest:gem=1"}));
    EXPECT_TRUE(log.Sink().Contains(c.problem, Engine::LogSeverity::Warning));
    EXPECT_FALSE(LoggedAtLeast(Engine::LogSeverity::Error));
    EXPECT_EQ(Stored(DROPPED_KEY), text);
    EXPECT_FALSE(game.Store().HasKey(UNREADABLE_KEY));
  }
}

TEST_F(InventoryRecordTest, AnEarlierKeptCopyIsNeverOverwritten) {
  game.Store().SetString(UNREADABLE_KEY, "earlier");
  StoreRecord("broken one");
  StartInventory();
  EXPECT_EQ(Stored(UNREADABLE_KEY), "earlier");
  // The first copy uses the plain key, so numbering starts at 2.
  EXPECT_EQ(Stored(UNREADABLE_KEY + ".2"), "broken one");
  EXPECT_TRUE(log.Sink().Contains(UNREADABLE_KEY + ".2", Engine::LogSeverity::Error));

  StoreRecord("broken again");
  Relaunch();
  // The plain key and ".2" hold other texts, so this one takes the next number.
  EXPECT_EQ(Stored(UNREADABLE_KEY + ".3"), "broken again");

  // A launch that ended before the record was rewritten meets the same text again: kept once.
  StoreRecord("broken again");
  Relaunch();
  EXPECT_FALSE(game.Store().HasKey(UNREADABLE_KEY + ".4"));
  EXPECT_EQ(Stored(UNREADABLE_KEY), "earlier");
  EXPECT_EQ(Stored(UNREADABLE_KEY + ".2"), "broken one");
}

TEST_F(InventoryRecordTest, ARecordStoredAsANumberIsKeptAsideNotOverwritten) {
  // The value has the wrong type for the key rather than bad text. Its copy is expected as the
  // decimal text "500".
  game.Store().SetInt(DATA_KEY, 500);
  StartInventory();
  EXPECT_TRUE(log.Sink().Contains("stored as int", Engine::LogSeverity::Error));
  EXPECT_EQ(Stored(UNREADABLE_KEY), "500");
  InventoryModule::AddToInventory(ACCOUNT, money, 7);
  WriteAndExpect(R"({"inventories":[{"id":"account","records":[{"id":"money","quantity":7}]}]})");
  EXPECT_EQ(Stored(UNREADABLE_KEY), "500") << "the original survives the next write";
}

}  // namespace
}  // namespace InventoryTest
