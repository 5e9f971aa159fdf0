// The estimated-value ladder over any stored values: the last rung sent and the three stored
// estimates, each absent or any text, then one ad's revenue (within the settings' bounds). Every
// stored value reads into its range (an original out of it kept aside), the climb ends at the
// estimate with a bounded number of rungs, what it stores is in range, and the next start
// repairs nothing.
//
// Input: per key, one byte (odd: stored) and its text up to a 0xFF byte; then 8 bytes of revenue.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/KeptAside.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"
#include "services/analytics/FirebaseUserAnalytics.h"
#include "services/analytics/StoredNumber.h"
#include "services/analytics/UserProperties.h"

namespace {

using Tarnwick::Ostravane::Production::FirebaseUserAnalytics;
using Tarnwick::Ostravane::Production::ParseInvariantDouble;
using Tarnwick::Ostravane::Production::UserProperties;

const char* const KEYS[] = {FirebaseUserAnalytics::LASTSENTESTLTV, UserProperties::ESTLTV_INT, UserProperties::ESTLTV_RV,
                            UserProperties::ESTLTV_BANNER};

class CountingSink final : public Engine::ILogSink {
 public:
  void Write(const Engine::LogEntry& entry) override {
    if (entry.severity >= Engine::LogSeverity::Error) ++errors;
  }
  int errors = 0;
};

double StoredNumberOf(Game::Testing::GameTestWorld& game, const char* key) {
  const auto entry = game.Store().Find(key);
  KF_FUZZ_REQUIRE(entry && entry->type == Engine::PrefsStore::ValueType::String, "a ladder value is stored as text");
  const auto value = ParseInvariantDouble(std::get<std::string>(entry->value));
  KF_FUZZ_REQUIRE(value.has_value(), "a ladder value is stored as a number");
  return *value;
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
  std::string stored[std::size(KEYS)];
  bool present[std::size(KEYS)] = {};
  for (std::size_t i = 0; i < std::size(KEYS); ++i) {
    present[i] = in.Byte() % 2 == 1;
    stored[i] = in.Text(32);
    if (present[i]) game.Store().SetString(KEYS[i], stored[i]);
  }
  // The settings hold an ad's revenue to 0 – 1.
  const double raw = in.Value<double>();
  const double revenue = std::isfinite(raw) ? std::fmod(std::fabs(raw), 1.0) : 0.0;

  const double before = UserProperties::OV_estLTV_ALL_DOUBLE();
  const double lastBefore = FirebaseUserAnalytics::LastSentEstLTV();
  int repairs = 0;
  for (std::size_t i = 0; i < std::size(KEYS); ++i) {
    const std::string aside = std::string(KEYS[i]) + Engine::UNREADABLE_SUFFIX;
    if (!present[i]) {
      KF_FUZZ_REQUIRE(!game.Store().HasKey(aside), "an absent value is not repaired");
      continue;
    }
    const auto value = ParseInvariantDouble(stored[i]);
    const double most = i == 0 ? FirebaseUserAnalytics::LAST_SENT_MOST : FirebaseUserAnalytics::ESTIMATE_MOST;
    const bool sound = value && *value >= FirebaseUserAnalytics::STORED_LEAST && *value <= most;
    if (sound) {
      KF_FUZZ_REQUIRE(!game.Store().HasKey(aside), "a value in range is not repaired");
    } else {
      ++repairs;
      KF_FUZZ_REQUIRE(game.Store().HasKey(aside) && game.Store().GetString(aside) == stored[i],
                      "a repaired value keeps its original text");
      const double now = StoredNumberOf(game, KEYS[i]);
      KF_FUZZ_REQUIRE(now >= FirebaseUserAnalytics::STORED_LEAST && now <= most, "a repaired value is in range");
    }
  }
  KF_FUZZ_REQUIRE(sink->errors == repairs, "each repair says so once");
  KF_FUZZ_REQUIRE(before <= 3 * FirebaseUserAnalytics::ESTIMATE_MOST + 1e-9, "the estimates read are in range");
  KF_FUZZ_REQUIRE(lastBefore >= FirebaseUserAnalytics::STORED_LEAST - 1e-9 &&
                      lastBefore <= FirebaseUserAnalytics::LAST_SENT_MOST + 1e-9,
                  "the last rung read is in range");

  // One ad's revenue, as the ad reporting adds it, then the climb it starts.
  UserProperties::SetOV_estLTV_INT(ParseInvariantDouble(UserProperties::OV_estLTV_INT()).value_or(0) + revenue);
  const double target = UserProperties::OV_estLTV_ALL_DOUBLE();
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(target);
  const double last = FirebaseUserAnalytics::LastSentEstLTV();
  KF_FUZZ_REQUIRE(last <= FirebaseUserAnalytics::ProcessDouble(target) + 1e-9 || last == lastBefore,
                  "the climb stops at the estimate");
  KF_FUZZ_REQUIRE(last <= FirebaseUserAnalytics::LAST_SENT_MOST + 1e-9, "the climb stays within what is stored");
  if (last != lastBefore)
    KF_FUZZ_REQUIRE(std::fabs(StoredNumberOf(game, FirebaseUserAnalytics::LASTSENTESTLTV) - last) < 1e-9,
                    "the store holds the last rung sent");

  // The next start reads what this one stored and repairs nothing.
  game.Relaunch();
  sink->errors = 0;
  KF_FUZZ_REQUIRE(std::fabs(FirebaseUserAnalytics::LastSentEstLTV() - last) < 1e-9, "the next start reads the last rung");
  KF_FUZZ_REQUIRE(std::fabs(UserProperties::OV_estLTV_ALL_DOUBLE() - target) < 1e-6, "the next start reads the estimates");
  KF_FUZZ_REQUIRE(sink->errors == 0, "a stored value is not repaired twice");
  return 0;
}
