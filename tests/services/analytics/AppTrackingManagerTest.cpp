// App tracking as the attribution SDK receives it: events with their parameters and revenue,
// consent, ad revenue, the remote-config token rule, the ad goals, the attribution copied once
// it arrives, and the install date with the first-day answer.
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/mediation/IMediation.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/AppTrackingManager.h"
#include "services/analytics/IOSATTConversionManager.h"
#include "services/analytics/OV_AppTrackingAnalyticUtility.h"
#include "services/analytics/ServiceClock.h"
#include "services/hub/Ostravane.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Checks the attribution adapter by reading back the record it writes, not by replacing it with a
// mock. The constructor sets up the adapters, the hub and a manager config; a test then acts on
// the manager or on the static ad utility, and Calls runs a frame and parses the record. Each read
// starts from the top of the record, so the counts asserted in a test are running totals. Ad goal
// progress lives in the preferences, and the clock override is static, so a test that sets the
// clock has to give it back.
class AppTracking : public ::testing::Test {
 protected:
  // The test name and process id in the folder name keep tests running side by side out of each
  // other's records. The folder is emptied before the adapters are configured on it, because a
  // line left by an earlier run would be counted as this test's own.
  AppTracking() {
    dir = fs::temp_directory_path() /
          ("kf-at-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    Sdk::Adapters::Configure(W(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    hub = &W().CreateObject("Hub").AddComponent<Ostravane>();
    // An interstitial is worth 1 point and a rewarded ad 3, and the three goals fall at 3, 10 and
    // 25 points. The ad goal test below depends on these figures.
    hub->OV_AppTrackingConfig = {"goal-1", "goal-2", "goal-3", "rc-token", 1, 3, {3, 10, 25}};
    config.appToken = "app";
    config.ucsId = "consent";
  }
  ~AppTracking() override { fs::remove_all(dir); }

  // The attribution SDK's calls so far, after a frame has written them.
  std::vector<Json> Calls(const std::string& call) {
    W().RunFrame();
    std::vector<Json> out;
    // The default given to value() lets a line with no "call" field be passed over instead of
    // throwing.
    for (auto& line : Sdk::Records::ReadRecord(dir, "attribution"))
      if (line.value("call", "") == call) out.push_back(line);
    return out;
  }
  std::vector<std::string> Tokens() {
    std::vector<std::string> out;
    for (auto& e : Calls("track_event")) out.push_back(e["token"]);
    return out;
  }
  Engine::World& W() { return world.World(); }

  // Declared first, so it is built before the constructor body uses W() and destroyed after the
  // manager.
  Game::Testing::GameTestWorld world;
  fs::path dir;
  Ostravane* hub = nullptr;
  AppTrackingManagerConfig config;
  AppTrackingManager manager;
};

TEST_F(AppTracking, AnEventCarriesItsCallbackAndPartnerParametersRevenueWithACurrencyAndItsIds) {
  AppTrackingEvent event("tok");
  event.addCallbackParameter("a", "1");
  event.addCallbackParameter("b", "2");
  event.addPartnerParameter("p", "3");
  event.setRevenue(0.5, "EUR");
  event.setTransactionId("tx");
  manager.TrackEvent(event, false);
  // Two things are checked with one event: revenue without a currency, and the flag true, which
  // adds the progress parameters to an event that has none of its own.
  AppTrackingEvent noCurrency("bare");
  noCurrency.setRevenue(0.5, "");
  manager.TrackEvent(noCurrency, true);
  manager.TrackEvent("named", {{"k", "v"}}, false);
  const auto sent = Calls("track_event");
  ASSERT_EQ(sent.size(), 3u);
  // Parameters are recorded as a list of pairs, not as an object, so the comparison also fixes the
  // order in which they were added.
  EXPECT_EQ(sent[0]["callback"], Json::parse(R"([["a", "1"], ["b", "2"]])"));
  EXPECT_EQ(sent[0]["partner"], Json::parse(R"([["p", "3"]])"));
  EXPECT_EQ(sent[0]["revenue"], 0.5);
  EXPECT_EQ(sent[0]["currency"], "EUR");
  EXPECT_EQ(sent[0]["transactionId"], "tx");
  // An id that was never set is recorded as an empty text, while a revenue left out is recorded as
  // null.
  EXPECT_EQ(sent[0]["callbackId"], "");
  EXPECT_TRUE(sent[1]["revenue"].is_null()) << "revenue goes only with a currency";
  EXPECT_EQ(sent[1]["callback"], Json::parse(R"([["TriggerAction", "[NO_CLICKS_YET]"], ["PrevOppLevelIndex", "-1"]])"))
      << "the progress parameters the provider has without a game: no click yet, no ad opportunity";
  EXPECT_EQ(sent[2]["token"], "named");
  EXPECT_EQ(sent[2]["callback"], Json::parse(R"([["k", "v"]])"));
}

TEST(AppTrackingProgress, OnlyTheFourTracingKeysGoInTheirOwnOrderAsTexts) {
  // In the order the progress provider adds them, with keys app tracking leaves out.
  const ParameterMap progress{{"TriggerAction", std::string("Retry")}, {"LevelTag", std::string("L02")},
                              {"Session", std::int32_t{4}},           {"PrevOppLevelIndex", std::int64_t{-1}},
                              {"LevelIndex", std::int32_t{7}},        {"Ratio", 0.5}};
  // The output order is fixed and does not follow the input: LevelIndex comes in fifth and goes
  // out first. Session and Ratio are dropped, and both integer widths become plain decimal text.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"LevelIndex", "7"}, {"LevelTag", "L02"}, {"TriggerAction", "Retry"}, {"PrevOppLevelIndex", "-1"}};
  EXPECT_EQ(AppTrackingManager::TracingParameters(progress), expected);
  // A tracing key that is absent is skipped, not sent as an empty text, so two keys in give two
  // pairs out.
  const ParameterMap noAction{{"LevelTag", std::string("L01")}, {"LevelIndex", std::int32_t{0}}};
  EXPECT_EQ(AppTrackingManager::TracingParameters(noAction),
            (std::vector<std::pair<std::string, std::string>>{{"LevelIndex", "0"}, {"LevelTag", "L01"}}));
}

TEST_F(AppTracking, ConsentIsSentAsItsOwnTokenAndNotAtAllWithoutOne) {
  manager.Initialize(config);
  manager.TrackUCS(true);
  manager.TrackUCS(false);
  const auto sent = Calls("track_event");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["token"], "consent");
  EXPECT_EQ(sent[0]["callback"], Json::parse(R"([["ok", "1"]])"));
  EXPECT_EQ(sent[1]["callback"], Json::parse(R"([["ok", "0"]])"));

  // A fresh manager gets the empty token. The total stays at the two events sent above, which
  // shows that its TrackUCS wrote nothing.
  AppTrackingManager withoutToken;
  config.ucsId = "";
  withoutToken.Initialize(config);
  withoutToken.TrackUCS(true);
  EXPECT_EQ(Calls("track_event").size(), 2u);
}

TEST_F(AppTracking, AdRevenueReportsTheAdsFiguresAndAMissingAdInfoReportsNothing) {
  Sdk::Mediation::AdInfo info;
  info.revenue = 0.002;
  info.networkName = "Net";
  info.adUnitIdentifier = "unit-1";
  info.placement = "after-level";
  // The null pointer is accepted and leaves no line, so the two calls give one record.
  manager.TrackRevenue(&info);
  manager.TrackRevenue(nullptr);
  const auto sent = Calls("track_ad_revenue");
  ASSERT_EQ(sent.size(), 1u);
  // The test sets neither a source nor a currency on the ad info, yet both must be in the record.
  EXPECT_EQ(sent[0]["source"], "applovin_max_sdk");
  EXPECT_EQ(sent[0]["revenue"], 0.002);
  EXPECT_EQ(sent[0]["currency"], "USD");
  EXPECT_EQ(sent[0]["network"], "Net");
  EXPECT_EQ(sent[0]["unit"], "unit-1");
  EXPECT_EQ(sent[0]["placement"], "after-level");
}

TEST_F(AppTracking, ARemoteConfigEventWithAnEmptyTokenIsNotSentAndIsLogged) {
  // The capture has to exist before the send, since the error is logged during the call.
  Engine::ScopedLogCapture log;
  OV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent("", false, {{"CT", "x"}});
  OV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent("rc-token", false, {{"CT", "x"}, {"AV", "1"}});
  const auto sent = Calls("track_event");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["callback"], Json::parse(R"([["CT", "x"], ["AV", "1"]])"));
  bool logged = false;
  // Other messages may be logged as well; one exact match among them is enough.
  for (auto& e : log.Sink().entries)
    logged |= e.message == "Ostravane -> Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\" - while sending ";
  EXPECT_TRUE(logged);
}

TEST_F(AppTracking, AdGoalsAreSentOnceEachInOrderAsThePointsReachTheirThresholds) {
  OV_AppTrackingAnalyticUtility::SetRewardedAdCount();  // 3 points
  EXPECT_EQ(Tokens(), std::vector<std::string>{"goal-1"});
  // 3 points from the rewarded ad and 6 from these make 9, one short of the second goal.
  for (int i = 0; i < 6; ++i) OV_AppTrackingAnalyticUtility::SetInterstitialAdCount();
  EXPECT_EQ(Tokens().size(), 1u) << "9 points";
  // The tenth point lands exactly on the threshold, so a goal counts as reached at its value and
  // not only above it.
  OV_AppTrackingAnalyticUtility::SetInterstitialAdCount();
  EXPECT_EQ(Tokens(), (std::vector<std::string>{"goal-1", "goal-2"})) << "the seventh interstitial";
  EXPECT_EQ(OV_AppTrackingAnalyticUtility::OV_AD_INT_COUNT(), 7);
  EXPECT_EQ(OV_AppTrackingAnalyticUtility::OV_AD_REW_COUNT(), 1);
  // The index equals the number of goals already sent, so 2 means that goal-3 is next.
  EXPECT_EQ(OV_AppTrackingAnalyticUtility::AppTrackingAdGoalIndex(), 2);

  // One big jump completes the rest in one pass, in order; with every goal reached nothing more goes.
  hub->OV_AppTrackingConfig.RewardedPoint = 100;
  // At 100 points, this ad alone carries the total past the last threshold of 25.
  OV_AppTrackingAnalyticUtility::SetRewardedAdCount();
  EXPECT_EQ(Tokens(), (std::vector<std::string>{"goal-1", "goal-2", "goal-3"}));
  // An index of 3 lies past the end of the three goals. The next ad must then send nothing and
  // must not look for a fourth token.
  Engine::Prefs::SetInt("AppTrackingAdGoalIndex", 3);
  OV_AppTrackingAnalyticUtility::SetRewardedAdCount();
  EXPECT_EQ(Tokens().size(), 3u);
}

TEST_F(AppTracking, TheAttributionReachesTheManagerAfterItsDelay) {
  manager.Initialize(config);
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_NE(W().FindObject("Adjust"), nullptr);
  ASSERT_NE(W().FindObject("AnalyticsRoutineRunner"), nullptr);
  // The runner object hangs under the hub's own object in the scene.
  EXPECT_EQ(&W().FindObject("AnalyticsRoutineRunner")->GetTransform().Parent()->Owner(), &hub->Owner());
  // IsInitialized is still false here, so the event goes out while the attribution is pending.
  manager.TrackEvent("early", {}, false);
  EXPECT_EQ(Tokens(), std::vector<std::string>{"early"}) << "events do not wait for the attribution";
  ASSERT_TRUE(Testing::RunUntil(W(), [&] { return manager.IsInitialized(); }, 200));
  EXPECT_EQ(Calls("start").size(), 1u);
  // This call comes after the manager is initialized; the total of one "start" shows that it does
  // not start the SDK again.
  manager.Initialize(config);
  EXPECT_EQ(Calls("start").size(), 1u) << "started once";
}

TEST_F(AppTracking, TheInstallDateIsStoredOnceAndTheFirstDayLastsTwentyFourHours) {
  using namespace std::chrono;
  const auto installed = sys_days(year(2026) / 3 / 14) + hours(9) + minutes(5);
  ServiceClock::SetForTests(installed);
  manager.RegisterAppAttribution();
  EXPECT_EQ(Engine::Prefs::GetString(IOSATTConversionManager::INSTALL_DATE_KEY, ""), "03/14/2026 09:05:00");
  // Had the second call overwritten the date, it would now read 03/15/2026 15:05:00.
  ServiceClock::SetForTests(installed + hours(30));
  manager.RegisterAppAttribution();
  EXPECT_EQ(Engine::Prefs::GetString(IOSATTConversionManager::INSTALL_DATE_KEY, ""), "03/14/2026 09:05:00")
      << "a later launch keeps it";
  // The day is open at its end: 23:59:59 after the install still counts, and 24:00:00 does not.
  const struct {
    seconds since;
    bool firstDay;
  } cases[] = {{seconds(0), true}, {hours(24) - seconds(1), true}, {hours(24), false}, {hours(30), false}};
  for (const auto& c : cases) {
    ServiceClock::SetForTests(installed + c.since);
    EXPECT_EQ(IOSATTConversionManager::IsInFirstDay(), c.firstDay) << c.since.count();
  }
  // At this moment the date alone would answer true, as the first case above showed, so the false
  // below comes from the stop key.
  ServiceClock::SetForTests(installed);
  Engine::Prefs::SetInt(IOSATTConversionManager::STOP_CHECKING_DATE_KEY, 0);
  EXPECT_FALSE(IOSATTConversionManager::IsInFirstDay()) << "told to stop checking";
  // The key has to go before the next cases, or it would answer false for them whatever date is
  // stored.
  Engine::Prefs::DeleteKey(IOSATTConversionManager::STOP_CHECKING_DATE_KEY);
  // A day in the month's place, a date without a time, and plain text: each must give false and
  // not throw.
  for (const char* stored : {"14/03/2026 09:05:00", "03/14/2026", "not a date"}) {
    Engine::Prefs::SetString(IOSATTConversionManager::INSTALL_DATE_KEY, stored);
    EXPECT_FALSE(IOSATTConversionManager::IsInFirstDay()) << stored;
  }
  // Drops the fixed time, which would otherwise stay in force for later tests in the same process.
  ServiceClock::SetForTests(std::nullopt);
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
