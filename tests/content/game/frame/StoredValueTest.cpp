// Odd stored values: each is read into the range the game can use, the game starts and plays a
// level, and whatever was repaired keeps its original text beside it.
#include "game/frame/StoredValue.h"

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "content/game/frame/FrameFixture.h"
#include "game/frame/GameController.h"
#include "modules/inventory/InventoryPrefsJsonProvider.h"

namespace {

namespace GB = Game::Scripts::Behaviours;
using Engine::PrefsStore;
using Game::Scripts::Controllers::GameController;
using Game::Scripts::Controllers::UpgradeController;
using Game::Scripts::Enums::UpgradeType;

// One row of the table: what is put into the store before the game starts, and what must be found
// there after a level has been played.
struct OddValue {
  const char* key;
  PrefsStore::ValueType type;
  const char* text;     // as stored
  bool repaired;        // read as another value, the text kept aside
  // Not checked for the inventory key, whose repaired value is not an int.
  int readsAs;          // the int the game reads after start-up
};

// The text is parsed into the row's own type, so one table can hold ints, floats and strings. An
// int text must fit into int, as std::stoi throws on anything larger.
void Store(PrefsStore& store, const OddValue& v) {
  switch (v.type) {
    case PrefsStore::ValueType::Int: store.SetInt(v.key, std::stoi(v.text)); break;
    case PrefsStore::ValueType::Float: store.SetFloat(v.key, std::stof(v.text)); break;
    case PrefsStore::ValueType::String: store.SetString(v.key, v.text); break;
  }
}

class OddStoredValues : public FrameTest::GameFixture, public ::testing::WithParamInterface<OddValue> {
 protected:
  // Presses, holds 2.5 s and lets go; runs until the level completes or a minute has passed.
  bool PlayOneLevel() {
    bool completed = false;
    // The handler refers to a local variable, so the id is kept and the subscription removed
    // before the function returns. A level that ends in failure leaves the flag false.
    const auto id = GB::LevelBehaviour::Completed.Subscribe([&](bool success) { completed = success; });
    const Engine::Vector2 point(540, 960);
    Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
    Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
    for (int frame = 0; frame < 3600 && !completed; ++frame) {
      // Frame 150 is 2.5 s into the hold at 60 frames per second; the limit of 3600 frames is one
      // minute.
      if (frame == 150) Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
      World().RunFrame();
    }
    GB::LevelBehaviour::Completed.Unsubscribe(id);
    return completed;
  }
};

TEST_P(OddStoredValues, TheGameStartsPlaysALevelAndKeepsTheOriginalText) {
  const OddValue v = GetParam();
  // The capture starts before the runtime, because the repair warnings come while the game starts.
  Engine::ScopedLogCapture log;
  std::string error;
  runtime = Engine::Runtime::Create({}, &error);
  ASSERT_TRUE(runtime) << error;
  PrefsStore& store = *Engine::Prefs::Bound();
  // The odd value goes in after the runtime has bound its store and before the scene loads, so the
  // game meets it on its first read. That is why StartGame is not used here.
  Store(store, v);
  Content::RegisterAll(World());
  World().LoadSceneNow(Content::MAIN_SCENE);
  ASSERT_TRUE(RunUntil([&] { return LevelReady(); })) << "the game starts";
  ASSERT_TRUE(PlayOneLevel()) << "a level plays to its end";

  const std::string aside = std::string(v.key) + Game::Scripts::Helpers::UNREADABLE_SUFFIX;
  if (v.repaired) {
    // The kept text must match the row exactly and as a string, even when the value was stored as
    // an int or a float.
    EXPECT_EQ(store.GetString(aside, "<absent>"), v.text);
    int warnings = 0;
    // The key is searched with its quotes, so a longer key that merely starts with it does not
    // count. Exactly one warning is expected, so repeated reads of the same value must not warn
    // again.
    for (const auto& entry : log.Sink().entries)
      if (entry.severity >= Engine::LogSeverity::Warning && entry.message.find('"' + std::string(v.key) + '"') != std::string::npos)
        ++warnings;
    EXPECT_EQ(warnings, 1) << "one warning names the key";
  } else {
    EXPECT_FALSE(store.HasKey(aside));
  }
  if (std::string(v.key) != Vesk::InventoryModule::Runtime::InventoryPrefsJsonProvider::DataKey) {
    // The raw entry is read, not the game's view of it, so a repair must have been written back as
    // an int. The level count is still the start-up value here, since a completed level is counted
    // only when its panel closes.
    const auto entry = store.Find(v.key);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->type, PrefsStore::ValueType::Int);
    EXPECT_EQ(std::get<int>(entry->value), v.readsAs);
  }
}

constexpr auto INT = PrefsStore::ValueType::Int;
constexpr auto FLOAT = PrefsStore::ValueType::Float;
constexpr auto TEXT = PrefsStore::ValueType::String;

// Negative numbers and wrong types are repaired, to 0 for counts and levels and to 30 for prices,
// the price at level 0. Very large values such as 2147483647 are valid and stay as they are, so a
// level must also play with them.
INSTANTIATE_TEST_SUITE_P(
    Table, OddStoredValues,
    ::testing::Values(OddValue{"CompletedLevelCount", INT, "-5", true, 0},
                      OddValue{"CompletedLevelCount", INT, "-2147483648", true, 0},
                      OddValue{"CompletedLevelCount", INT, "2147483647", false, 2147483647},
                      OddValue{"CompletedLevelCount", TEXT, "abc", true, 0},
                      OddValue{"CompletedLevelCount", FLOAT, "3.5", true, 0},
                      OddValue{"upgrade_Earning", INT, "-1", true, 0},
                      OddValue{"upgrade_Earning", INT, "100000", false, 100000},
                      OddValue{"upgrade_Earning", INT, "2147483647", false, 2147483647},
                      OddValue{"upgrade_HeightLevel", INT, "2147483647", false, 2147483647},
                      OddValue{"upgrade_HeightLevel", INT, "-4", true, 0},
                      OddValue{"upgrade_HelmetLevel", TEXT, "two", true, 0},
                      OddValue{"upgrade_HelmetLevel", INT, "2147483647", false, 2147483647},
                      OddValue{"upgradecost_Earning", INT, "-2147483648", true, 30},
                      OddValue{"upgradecost_HeightLevel", INT, "-1", true, 30},
                      OddValue{"upgradecost_HelmetLevel", FLOAT, "12.5", true, 30},
                      OddValue{"vesk_inventory", INT, "500", true, 0}),
    [](const ::testing::TestParamInfo<OddValue>& info) {
      // Key, type and text together make each name unique. Signs and dots are then replaced, as in
      // 3.5, which becomes 3_5, because test names take only letters, digits and underscores.
      std::string name = std::string(info.param.key) + "_" + PrefsStore::TypeName(info.param.type) + "_" + info.param.text;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Prices start at 30. For Earning at level 20 the steps sum to 150 x (1 + ... + 20) = 150 x 210 =
// 31500, which gives 31530.
TEST(StoredPrice, ANegativeStoredPriceReadsAsTheLevelsFormulaPrice) {
  // The purchase steps summed: +80 per Height level, +350 x level per Helmet level, +150 x level
  // per Earning level.
  EXPECT_EQ(UpgradeController::PriceFor(UpgradeType::Earning, 20), 31530);
  // Height grows by a fixed step, 30 + 240 = 270, while the Helmet step grows with the level, 30 +
  // 350 x 6 = 2130.
  EXPECT_EQ(UpgradeController::PriceFor(UpgradeType::Height, 3), 30 + 3 * 80);
  EXPECT_EQ(UpgradeController::PriceFor(UpgradeType::Helmet, 3), 30 + 350 * (1 + 2 + 3));
  // The exact sum at this level is about 3.5e20, too large even for a signed 64-bit integer, so
  // the price must stop at the int maximum and not wrap around.
  EXPECT_EQ(UpgradeController::PriceFor(UpgradeType::Earning, 2147483647), 2147483647) << "saturates";
}

}  // namespace
