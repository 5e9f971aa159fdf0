// The bridge's copy of the values: empty on a first run, taken over only on request, and read in
// each form with the texts converted as the service converts them (a value that does not
// convert answers the caller's default, with one warning).
#include <cmath>

#include "engine/core/Log.h"
#include "services/remoteconfig/FirebaseRCManager.h"
#include "content/services/remoteconfig/RemoteConfigFixture.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using FirebaseRCManagerTest = Testing::RemoteConfigBoot;

TEST_F(FirebaseRCManagerTest, AFirstRunHoldsNothingUntilAFetchIsTakenOverAndALateSubscriberIsCalledAtOnce) {
  Values({{"ConfigID", "cfg-1"}, {"Later", "yes"}});
  Start({{"remoteConfig", {{"fetchLatencySeconds", 0.5}}}});
  ASSERT_TRUE(::Testing::RunUntil(W(), [] { return FirebaseRCManager::IsInited(); }, 20));
  EXPECT_EQ(FirebaseRCManager::ConfigID(), "FirstTime");
  EXPECT_FALSE(FirebaseRCManager::HasConfigInCache());
  EXPECT_EQ(FirebaseRCManager::ConfigOrigin(), "LocalConfig");
  int calls = 0;
  EXPECT_EQ(FirebaseRCManager::Initialized.Subscribe([&] { ++calls; }), Engine::NO_SUBSCRIPTION);
  EXPECT_EQ(calls, 1);

  ASSERT_TRUE(RunUntilMainSceneLoaded());
  EXPECT_EQ(FirebaseRCManager::ConfigID(), "cfg-1");
  EXPECT_TRUE(FirebaseRCManager::HasConfigInCache());
  EXPECT_EQ(FirebaseRCManager::ConfigOrigin(), "Remote") << "the SDK's word for a fetched value";

  // A later fetch activates new values in the SDK; the copy changes only when taken over.
  Values({{"ConfigID", "cfg-2"}});
  bool done = false;
  FirebaseRCManager::FetchCompleted.Subscribe([&](bool) { done = true; });
  FirebaseRCManager::FetchConfigAsync();
  ASSERT_TRUE(::Testing::RunUntil(W(), [&] { return done; }, 100));
  EXPECT_EQ(FirebaseRCManager::ConfigID(), "cfg-1");
  FirebaseRCManager::UpdateCurrentConfig();
  EXPECT_EQ(FirebaseRCManager::ConfigID(), "cfg-2");
  EXPECT_EQ(FirebaseRCManager::GetStringValue("Later", "gone"), "gone") << "taken over whole, not merged";
}

TEST_F(FirebaseRCManagerTest, ValuesReadInEachFormConvertTextsAndFallBackWithOneWarning) {
  Values({{"whole", 45},      {"wholeText", " 45 "}, {"fraction", 2.75}, {"fractionText", "2.75"},
          {"word", "soon"},   {"yes", "TRUE"},       {"off", "off"},     {"flag", true},
          {"one", 1},         {"nothing", ""},
          // Past the largest signed 64-bit number: refused as a whole number, not wrapped below zero.
          {"beyondLong", 18446744073709551615ULL}});
  Start();
  ASSERT_TRUE(RunUntilMainSceneLoaded());
  const struct {
    const char* key;
    std::int64_t asLong;
    double asDouble;
    int asBool;  // -1: the default (which is true here, so false shows conversion)
    std::string asString;
  } cases[] = {
      {"whole", 45, 45, -1, "45"},
      {"wholeText", 45, 45, -1, " 45 "},
      {"fraction", 2, 2.75, -1, "2.75"},
      {"fractionText", 2, 2.75, -1, "2.75"},
      {"word", -7, -7.5, -1, "soon"},
      {"yes", -7, -7.5, 1, "TRUE"},
      {"off", -7, -7.5, 0, "off"},
      {"flag", -7, -7.5, 1, "true"},
      {"one", 1, 1, 1, "1"},
      {"nothing", -7, -7.5, 0, ""},
      {"beyondLong", -7, 18446744073709551615.0, -1, "18446744073709551615"},
      {"absent", -7, -7.5, -1, "dflt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Engine::ScopedLogCapture log;
    EXPECT_EQ(FirebaseRCManager::GetLongValue(c.key, -7), c.asLong);
    EXPECT_DOUBLE_EQ(FirebaseRCManager::GetDoubleValue(c.key, -7.5), c.asDouble);
    EXPECT_EQ(FirebaseRCManager::GetBooleanValue(c.key, true), c.asBool == -1 ? true : c.asBool == 1);
    EXPECT_EQ(FirebaseRCManager::GetStringValue(c.key, "dflt"), c.asString);
    const int fallbacks = (c.asLong == -7) + (c.asDouble == -7.5) + (c.asBool == -1);
    const int expectedWarnings = std::string(c.key) == "absent" ? 0 : fallbacks;
    int warnings = 0;
    for (const auto& e : log.Sink().entries) warnings += e.severity == Engine::LogSeverity::Warning;
    EXPECT_EQ(warnings, expectedWarnings) << "one per read that fell back; none for an absent key";
  }
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
