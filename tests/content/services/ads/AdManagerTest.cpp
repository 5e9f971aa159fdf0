// The ad manager against the mediation adapter: the one-second guard, the minimum gap, the
// opportunity measures, the retry delays, and what it reports of each show.
#include "services/ads/AdManager.h"

#include <cmath>

#include "AdsFixture.h"
#include "services/remoteconfig/RCDefaultValues.h"

namespace AdsTest {
namespace {

using Tarnwick::Ostravane::Production::RCDefaultValues;

// Drives the ad manager through simulated time and checks it from both sides: the analytics events
// it reports and the calls and callbacks recorded for the mediation adapter. An attempt to show an
// interstitial passes two separate limits. The one-second guard drops an attempt without any
// report, while the minimum gap still lets it be reported as AD_INT_OPP but holds back AD_INT_EOPP
// and the show. Times in the tests are therefore chosen so that only the limit under test applies.
constexpr const char* INTERSTITIAL = "kf-android-interstitial";

// Reads a numeric parameter whether it was stored as a double or as a 32-bit integer. A missing
// key or another type gives NaN, which equals nothing, so a comparison with an expected value
// fails; tests for absence use isnan.
float Measure(const RecordedAnalyticsEvent& e, const std::string& key) {
  const auto* value = e.parameters.Find(key);
  if (!value) return NAN;
  if (const auto* d = std::get_if<double>(value)) return static_cast<float>(*d);
  if (const auto* i = std::get_if<std::int32_t>(value)) return static_cast<float>(*i);
  return NAN;
}

class AdManagerShows : public AdsFixture {
 protected:
  void ShowInterstitial(const std::string& placement = "") {
    Ostravane::AdManager().ShowInterstitialAd(INTERSTITIAL, placement);
  }
};

TEST_F(AdManagerShows, WithinTheGapOfStartAnInterstitialIsReportedButNotShown) {
  Start();
  ASSERT_TRUE(Ostravane::AdManager().IsInterstitialReady(INTERSTITIAL));
  const double at = Now();
  ShowInterstitial();
  const auto opportunities = Events("AD_INT_OPP");
  ASSERT_EQ(opportunities.size(), 1u);
  EXPECT_TRUE(opportunities[0]->withProgress);
  // The first attempt has no earlier one to measure from, so it carries the current time as
  // "first" instead of a "gap".
  EXPECT_FLOAT_EQ(Measure(*opportunities[0], "first"), static_cast<float>(at));
  EXPECT_TRUE(Events("AD_INT_EOPP").empty());
  EXPECT_TRUE(Events("AD_INT_START_AppLovin").empty());
  EXPECT_TRUE(Mediation("show", "interstitial").empty());
  EXPECT_TRUE(Ostravane::AdManager().IsInInterstitialShowGap());
}

TEST_F(AdManagerShows, ASecondAttemptWithinOneSecondIsIgnoredAndALaterOneMeasuresTheGapWithoutPauses) {
  Start();
  ShowInterstitial();
  ShowInterstitial();
  RunFor(1.0);
  ShowInterstitial();  // exactly one second after: still too soon
  EXPECT_EQ(Events("AD_INT_OPP").size(), 1u);

  W().BroadcastPause(true);
  RunFor(2.0);
  W().BroadcastPause(false);
  RunFor(0.5);
  ShowInterstitial();  // 3.5 s after the first attempt, 2 of them paused
  const auto opportunities = Events("AD_INT_OPP");
  ASSERT_EQ(opportunities.size(), 2u);
  EXPECT_TRUE(std::isnan(Measure(*opportunities[1], "first")));
  // 1.0 s before the pause plus 0.5 s after it. The dropped attempts did not restart the measure:
  // counting from the one at 1.0 s would give 0.5.
  EXPECT_FLOAT_EQ(Measure(*opportunities[1], "gap"), 1.5f);
}

TEST_F(AdManagerShows, TheGapFromRemoteConfigurationHoldsTheNextInterstitialBackAndItsEndCountsAsReached) {
  Start();
  RCDefaultValues::SetInterstitialShowGap(45);
  // 1.5 s before the gap ends: early enough to be held back, yet far enough from the attempt at
  // 45.0 that the one-second guard does not drop that one.
  RunUntilTime(43.5);
  ShowInterstitial("early");
  EXPECT_TRUE(Events("AD_INT_EOPP").empty());
  RunUntilTime(45.0);  // exactly the gap since start
  ShowInterstitial("on-time");
  EXPECT_EQ(Events("AD_INT_EOPP").size(), 1u);
  const auto shows = Mediation("show", "interstitial");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["placement"], "on-time");

  ASSERT_TRUE(Testing::RunUntil(W(), [&] { return !Callbacks("hidden", "interstitial").empty(); }, 100));
  const double closedAt = Callbacks("hidden", "interstitial")[0]["t"];
  const auto loads = Mediation("load", "interstitial");
  EXPECT_DOUBLE_EQ(loads.back()["t"].get<double>(), closedAt) << "a closed ad is replaced at once";
  // The gap now counts from the moment the ad closed. This attempt comes 1.25 s before its end,
  // again clear of the one-second guard.
  RunUntilTime(closedAt + 43.75);
  ShowInterstitial();
  RunUntilTime(closedAt + 45.0);
  ShowInterstitial();
  EXPECT_EQ(Mediation("show", "interstitial").size(), 2u);
  EXPECT_EQ(Events("AD_INT_EOPP").size(), 2u);
  // All four attempts were reported as opportunities, but only the two made at the end of a gap
  // were eligible and shown.
  EXPECT_EQ(Events("AD_INT_OPP").size(), 4u);
}

TEST_F(AdManagerShows, AShownInterstitialIsReportedWithItsRecordAndItsOrder) {
  Start();
  // Without a minimum gap, only the one-second guard and the loading of the next ad space the
  // shows. The loop waits for the replacement to be ready, then 1.25 s more to get past the guard.
  RCDefaultValues::SetInterstitialShowGap(0);
  for (int i = 0; i < 2; ++i) {
    ShowInterstitial("p");
    ASSERT_TRUE(Testing::RunUntil(W(), [&] { return Ostravane::AdManager().IsInterstitialReady(INTERSTITIAL); }, 100));
    RunFor(1.25);
  }
  const auto starts = Events("AD_INT_START_AppLovin");
  ASSERT_EQ(starts.size(), 2u);
  std::vector<std::string> keys;
  for (const auto& [key, value] : starts[0]->parameters.Items()) keys.push_back(key);
  // Compared as a list, so the order of the parameters is fixed as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"responseTime", "NetworkName", "NetworkPlacement", "ValueType", "EstValue",
                                            "Undisclosed", "FormatIssue", "ShowOrder", "WfName", "WfTestName"}));
  const auto& p = starts[0]->parameters;
  EXPECT_FLOAT_EQ(Measure(*starts[0], "responseTime"), 500.0f) << "the load's latency in milliseconds";
  EXPECT_EQ(std::get<std::string>(*p.Find("NetworkName")), "localnetwork");
  EXPECT_EQ(std::get<std::string>(*p.Find("ValueType")), "exact");
  EXPECT_DOUBLE_EQ(std::get<double>(*p.Find("EstValue")), 0.002);
  EXPECT_EQ(std::get<std::int32_t>(*p.Find("ShowOrder")), 1);
  EXPECT_EQ(std::get<std::int32_t>(*starts[1]->parameters.Find("ShowOrder")), 2);
  EXPECT_TRUE(starts[0]->withProgress);
  EXPECT_EQ(Tarnwick::Ostravane::Production::AdManager::SessionStartedIntCount(), 2);
}

TEST_F(AdManagerShows, FailedLoadsRetryAfterGrowingDelaysThatStopGrowingAtSixtyFourSeconds) {
  // No load is ever filled, and each failure arrives one frame after its request. The seven
  // expected waits add up to 190 s, so eight loads fit into the 200 s run below.
  Start({{"mediation", {{"interstitial", {{"fill", 0.0}, {"loadLatencySeconds", FRAME}}}}}});
  RunFor(200);
  const auto loads = Mediation("load", "interstitial");
  ASSERT_GE(loads.size(), 8u);
  std::vector<double> waits;
  // The time between two requests includes the frame the failed load took, so it is subtracted to
  // leave the retry delay alone.
  for (std::size_t i = 1; i < 8; ++i) waits.push_back(loads[i]["t"].get<double>() - loads[i - 1]["t"].get<double>() - FRAME);
  const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 1e-6) << "wait " << i;
  const auto errors = Events("AD_INT_REQ_ERROR");
  ASSERT_GE(errors.size(), 7u);
  EXPECT_FALSE(errors[0]->withProgress);
  EXPECT_EQ(std::get<std::int32_t>(*errors[0]->parameters.Find("Code")), 204);
}

TEST_F(AdManagerShows, TheBannerSitsAtTheBottomTakesTheHubsColourOnceLoadedAndPaysAtItsInterval) {
  Start({{"mediation", {{"banner", {{"revenueIntervalSeconds", 10.0}}}}}});
  // The calls are read back from the record in the test directory, so the adapters are flushed
  // first.
  Sdk::Adapters::Current().FlushAll();
  std::vector<std::string> bannerCalls;
  for (const auto& line : Sdk::Records::ReadRecord(dir, "mediation"))
    if (line.value("unit", "") == "kf-android-banner") bannerCalls.push_back(line["call"].get<std::string>() +
                                                                             (line.contains("callback") ? ":" + line["callback"].get<std::string>() : ""));
  // Callback lines are joined as "callback:" and their name. The banner is shown before its load
  // completes, which is why its background is set twice.
  EXPECT_EQ(bannerCalls, (std::vector<std::string>{"create_banner", "load", "set_banner_background", "show",
                                                   "callback:loaded", "set_banner_background"}));
  const auto backgrounds = Mediation("set_banner_background", "");
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(backgrounds[0]["color"], nlohmann::json({0.0, 0.0, 0.0, 0.0})) << "transparent until loaded";
  EXPECT_EQ(backgrounds[1]["color"], nlohmann::json({1.0, 1.0, 1.0, 1.0}));

  const double shownAt = Mediation("show", "banner")[0]["t"];
  // One payment every 10 s gives three in 35 s, with 5 s to spare so that no payment falls on the
  // edge.
  RunUntilTime(shownAt + 35.0);
  auto paid = Callbacks("revenue_paid", "banner");
  ASSERT_EQ(paid.size(), 3u);
  EXPECT_NEAR(paid[1]["t"].get<double>() - paid[0]["t"].get<double>(), 10.0, 1e-6);
  // The cast is unchecked, so the registered manager has to be this production class.
  const auto& manager = static_cast<Tarnwick::Ostravane::Production::AdManager&>(Ostravane::AdManager());
  ASSERT_TRUE(manager.BannerFillData());
  EXPECT_EQ(manager.BannerFillData()->format, "BANNER");

  Ostravane::AdManager().HideBanner("kf-android-banner");
  // Long enough for three more payments if hiding the banner did not stop them.
  RunFor(30);
  EXPECT_EQ(Callbacks("revenue_paid", "banner").size(), 3u) << "a hidden banner earns nothing";
}

}  // namespace
}  // namespace AdsTest
