// The store's own values as the game reads them back at start-up: the completed-level count and
// the three upgrades' levels and prices, each stored as any int, float or text. Every read lands
// in range, a repaired value keeps its original text beside it and says so once, a sound value is
// taken as it is, and the next start reads the same without repairing again.
//
// Input: per key in turn, one byte of type (0 absent, 1 int, 2 float, 3 text) and its value (4
// bytes, or text up to a 0xFF byte).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzCheck.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/GameController.h"
#include "game/frame/StoredValue.h"
#include "fuzz/FuzzWorld.h"

namespace {

using Engine::PrefsStore;
using Game::Scripts::Controllers::GameController;
using Game::Scripts::Controllers::UpgradeController;

const char* const KEYS[] = {
    GameController::COMPLETED_LEVEL_COUNT_KEY, UpgradeController::HEIGHT_LEVEL_KEY, UpgradeController::HEIGHT_COST_KEY,
    UpgradeController::HELMET_LEVEL_KEY,       UpgradeController::HELMET_COST_KEY,  UpgradeController::EARNING_LEVEL_KEY,
    UpgradeController::EARNING_COST_KEY,
};

class CountingSink final : public Engine::ILogSink {
 public:
  void Write(const Engine::LogEntry& entry) override {
    if (entry.severity == Engine::LogSeverity::Warning) ++warnings;
  }
  int warnings = 0;
};

struct Read {
  int levels;
  std::int32_t height, heightCost, helmet, helmetCost, earning, earningCost;
  bool operator==(const Read&) const = default;
};

Read ReadAll(Game::Testing::GameTestWorld& game) {
  auto& upgrades = game.World().CreateObject("Upgrades").AddComponent<UpgradeController>();
  Read r{GameController::CompletedLevelCount(),
         upgrades.HeightLevel(),
         upgrades.GetUpgradeTypeCost(Game::Scripts::Enums::UpgradeType::Height),
         upgrades.HelmetLevel(),
         upgrades.GetUpgradeTypeCost(Game::Scripts::Enums::UpgradeType::Helmet),
         upgrades.Earning(),
         upgrades.GetUpgradeTypeCost(Game::Scripts::Enums::UpgradeType::Earning)};
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game::Testing::GameTestWorld& game = FuzzInput::SharedWorld();
  game.Store().DeleteAll();
  game.Relaunch();
  auto sink = std::make_shared<CountingSink>();
  Engine::Log::ClearSinks();
  Engine::Log::AddSink(sink);

  FuzzInput::Reader in(data, size);
  std::vector<std::optional<PrefsStore::Value>> stored;
  for (const char* key : KEYS) {
    switch (in.Byte() % 4) {
      case 1: game.Store().SetInt(key, in.Value<std::int32_t>()); break;
      case 2: game.Store().SetFloat(key, in.Value<float>()); break;  // the store refuses a float that is not finite
      case 3: game.Store().SetString(key, in.Text(64)); break;
      default: break;
    }
    const auto entry = game.Store().Find(key);
    stored.emplace_back(entry ? std::optional<PrefsStore::Value>(entry->value) : std::nullopt);
  }
  sink->warnings = 0;

  const Read first = ReadAll(game);
  for (int v : {first.levels, first.height, first.heightCost, first.helmet, first.helmetCost, first.earning,
                first.earningCost})
    KF_FUZZ_REQUIRE(v >= 0, "every stored value reads as 0 or more");
  int repairs = 0;
  for (std::size_t i = 0; i < std::size(KEYS); ++i) {
    const std::string key = KEYS[i];
    const std::string aside = key + Game::Scripts::Helpers::UNREADABLE_SUFFIX;
    const auto now = game.Store().Find(key);
    const bool sound = stored[i] && std::holds_alternative<int>(*stored[i]) && std::get<int>(*stored[i]) >= 0;
    if (!stored[i]) {
      KF_FUZZ_REQUIRE(!game.Store().HasKey(aside), "an absent value is not repaired");
    } else if (sound) {
      KF_FUZZ_REQUIRE(now && now->value == *stored[i], "a sound value is taken as it is");
      KF_FUZZ_REQUIRE(!game.Store().HasKey(aside), "a sound value is not repaired");
    } else {
      ++repairs;
      KF_FUZZ_REQUIRE(now && now->type == PrefsStore::ValueType::Int && std::get<int>(now->value) >= 0,
                      "a repaired value is stored as a whole number in range");
      const auto kept = game.Store().Find(aside);
      KF_FUZZ_REQUIRE(kept && kept->type == PrefsStore::ValueType::String, "a repaired value keeps its original");
      if (const auto* text = std::get_if<std::string>(&*stored[i]))
        KF_FUZZ_REQUIRE(std::get<std::string>(kept->value) == *text, "an original text is kept byte for byte");
    }
  }
  KF_FUZZ_REQUIRE(sink->warnings == repairs, "each repair says so once");

  // The next start reads what this one repaired, and repairs nothing more.
  game.Relaunch();
  sink = std::make_shared<CountingSink>();
  Engine::Log::ClearSinks();
  Engine::Log::AddSink(sink);
  KF_FUZZ_REQUIRE(ReadAll(game) == first, "the next start reads the same values");
  KF_FUZZ_REQUIRE(sink->warnings == 0, "a repaired value is not repaired again");
  return 0;
}
