// Five headless levels on the built-in settings: the ad SDK's record shows an interstitial
// opportunity after every level, a show only where the gap since start or the last close allows,
// every show's callbacks with its revenue, and the banner paying at its interval.
#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;

TEST(AdsProgram, FiveLevelsAskForAnInterstitialEachAndShowOnlyWhereTheGapAllows) {
  const auto dir = FreshFolder("ads-levels");
  const auto out = FreshFolder("ads-levels-out");
  {
    ProgramProcess run({"--headless", "--levels", "5", "--data-dir", dir.string()}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
  }
  const double GAP = 30;  // the built-in minimum gap
  std::vector<double> opportunities, shows, closes, bannerPaid;
  double bannerShown = -1, lastT = 0;
  int interstitialPaid = 0;
  for (const auto& line : Sdk::Records::ReadRecord(dir, "mediation")) {
    const double t = line["t"];
    lastT = std::max(lastT, t);
    const std::string call = line["call"], format = line.value("format", "");
    const std::string callback = line.value("callback", "");
    if (call == "is_ready" && format == "interstitial" && (opportunities.empty() || opportunities.back() != t))
      opportunities.push_back(t);
    if (call == "show" && format == "interstitial") shows.push_back(t);
    if (call == "show" && format == "banner") bannerShown = t;
    if (callback == "hidden" && format == "interstitial") closes.push_back(t);
    if (callback == "revenue_paid" && format == "banner") bannerPaid.push_back(t);
    if (callback == "revenue_paid" && format == "interstitial") {
      ++interstitialPaid;
      EXPECT_EQ(line["adInfo"]["revenue"], 0.002);
      EXPECT_EQ(line["adInfo"]["revenuePrecision"], "exact");
    }
  }
  ASSERT_EQ(opportunities.size(), 5u) << "one after every level";

  // Replays the rule: an opportunity shows an ad when the gap since start, or since the last
  // close, has passed.
  std::vector<double> expectedShows;
  double lastClose = 0;
  std::size_t closeIndex = 0;
  for (double t : opportunities) {
    while (closeIndex < closes.size() && closes[closeIndex] <= t) lastClose = closes[closeIndex++];
    if (t - lastClose >= GAP) expectedShows.push_back(t);
  }
  EXPECT_EQ(shows, expectedShows);
  EXPECT_GE(shows.size(), 2u);
  EXPECT_LT(shows.size(), opportunities.size()) << "some level ends fall inside the gap";
  EXPECT_EQ(closes.size(), shows.size()) << "every shown ad closed before the run ended";
  EXPECT_EQ(interstitialPaid, static_cast<int>(shows.size()));

  ASSERT_GE(bannerShown, 0);
  ASSERT_FALSE(bannerPaid.empty());
  EXPECT_EQ(bannerPaid.size(), static_cast<std::size_t>((lastT - bannerShown) / 10.0));
  for (std::size_t i = 1; i < bannerPaid.size(); ++i) EXPECT_NEAR(bannerPaid[i] - bannerPaid[i - 1], 10.0, 0.02);

  ProgramProcess events({"events", "--data-dir", dir.string(), "--service", "mediation", "--grep", "interstitial"}, out);
  ASSERT_EQ(events.Wait(std::chrono::seconds(30)), 0) << events.Err();
  EXPECT_NE(events.Out().find("mediation show interstitial unit=kf-android-interstitial"), std::string::npos)
      << events.Out();
  EXPECT_NE(events.Out().find("mediation callback hidden interstitial"), std::string::npos);
}

// A run of N levels ends after the close callback of an ad shown after its last level, whether
// or not that level's end fell inside the gap.
TEST(AdsProgram, ARunOfSomeLevelsEndsOnlyOnceEveryShownAdsCloseReachedTheServices) {
  for (const char* levels : {"3", "4"}) {
    SCOPED_TRACE(std::string(levels) + " levels");
    const auto dir = FreshFolder(std::string("ads-close-") + levels);
    const auto out = FreshFolder(std::string("ads-close-out-") + levels);
    {
      ProgramProcess run({"--headless", "--levels", levels, "--data-dir", dir.string()}, out);
      ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
    }
    int shows = 0, closes = 0;
    for (const auto& line : Sdk::Records::ReadRecord(dir, "mediation")) {
      if (line["call"] == "show" && line.value("format", "") == "interstitial") ++shows;
      if (line.value("callback", "") == "hidden" && line.value("format", "") == "interstitial") ++closes;
    }
    EXPECT_GE(shows, 1);
    EXPECT_EQ(closes, shows);
  }
}

}  // namespace
