// One show per case, everything the ad reports sent compared with the case's fixture: the
// app-tracking events and revenues, the user properties and the analytics events, in order, as
// their services recorded them (times aside). A changed report fails here with the difference;
// a change meant to change them records the fixtures again with KF_RECORD_AD_REPORTS=1.
#include <cstdlib>
#include <fstream>

#include "AdsFixture.h"
#include "services/remoteconfig/RCDefaultValues.h"

namespace AdsTest {
namespace {

using Tarnwick::Ostravane::Production::RCDefaultValues;

constexpr const char* INTERSTITIAL = "kf-android-interstitial";
constexpr const char* REWARDED = "kf-android-rewarded";

class AdReportsTable : public AdsFixture {
 protected:
  // Every line the reporting services recorded, from each service's current end on.
  struct Mark {
    std::map<std::string, std::size_t> lines;
  };
  static constexpr const char* SERVICES[] = {"attribution", "firebase", "facebook", "gameanalytics"};
  Mark Here() {
    Sdk::Adapters::Current().FlushAll();
    Mark mark;
    for (const char* service : SERVICES) mark.lines[service] = Sdk::Records::ReadRecord(dir, service).size();
    return mark;
  }
  nlohmann::ordered_json Since(const Mark& mark) {
    Sdk::Adapters::Current().FlushAll();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* service : SERVICES) {
      auto lines = Sdk::Records::ReadRecord(dir, service);
      nlohmann::ordered_json kept = nlohmann::ordered_json::array();
      for (std::size_t i = mark.lines.at(service); i < lines.size(); ++i) {
        auto line = lines[i];
        line.erase("t");
        kept.push_back(line);
      }
      out[service] = kept;
    }
    return out;
  }
};

TEST_F(AdReportsTable, EachKindOfShowReportsWhatItsFixtureHolds) {
  const nlohmann::json facebookInfo = {{"mediation", {{"adInfo", {{"networkName", "Facebook"}, {"revenue", -1.0}}}}}};
  enum class Show { Interstitial, Rewarded, BannerPayment };
  const struct {
    const char* name;
    nlohmann::json settings;
    double gap;            // the interstitial gap in force (30: the built-in)
    Show show;
    bool interstitialBefore;  // an interstitial was shown and closed before, so the kinds' counts differ
    double pausedBefore;   // seconds in the background before the show (none of them count as waiting)
  } cases[] = {
      {"ready", nlohmann::json::object(), 0, Show::Interstitial, false, 0},
      {"gap", nlohmann::json::object(), 30, Show::Interstitial, false, 0},
      {"no-fill", {{"mediation", {{"interstitial", {{"fill", 0.0}}}}}}, 0, Show::Interstitial, false, 0},
      {"undisclosed", facebookInfo, 0, Show::Interstitial, false, 0},
      {"paid-banner", nlohmann::json::object(), 30, Show::BannerPayment, false, 0},
      {"rewarded", nlohmann::json::object(), 0, Show::Rewarded, true, 0},
      {"first-after-pause", nlohmann::json::object(), 0, Show::Interstitial, false, 1.5},
  };
  const bool recording = std::getenv("KF_RECORD_AD_REPORTS") != nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a first launch of its own: nothing earned or counted before it.
    world.Relaunch();
    world.Store().DeleteAll();
    std::filesystem::remove_all(dir);
    // The banner has paid once before the show, so the lifetime value is more than the show's own.
    nlohmann::json settings = {{"mediation", {{"banner", {{"revenueIntervalSeconds", 2.0}}}}}};
    settings.merge_patch(c.settings);
    Start(settings);
    RCDefaultValues::SetInterstitialShowGap(static_cast<int>(c.gap));
    if (c.interstitialBefore) {
      Ostravane::AdManager().ShowInterstitialAd(INTERSTITIAL, "after-level");
      RunFor(4.0);
    }
    if (c.pausedBefore > 0) {
      W().BroadcastPause(true);
      RunFor(c.pausedBefore);
      W().BroadcastPause(false);
    }
    RunFor(2.0);
    const Mark mark = Here();
    switch (c.show) {
      case Show::BannerPayment: RunFor(2.0); break;  // its next payment
      case Show::Interstitial:
        Ostravane::AdManager().ShowInterstitialAd(INTERSTITIAL, "after-level");
        RunFor(4.0);  // the ad's three seconds, its close and what follows
        break;
      case Show::Rewarded:
        Ostravane::AdManager().ShowRewardedVideo(REWARDED, "Shop", "shop");
        RunFor(4.0);
        break;
    }
    const nlohmann::ordered_json reported = Since(mark);
    const auto fixture = std::filesystem::path(KF_SOURCE_DIR) / "tests/services/ads/data/ad-reports" /
                         (std::string(c.name) + ".json");
    if (recording) std::ofstream(fixture) << reported.dump(1) << "\n";
    std::ifstream in(fixture);
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(in, nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << "no fixture at " << fixture;
    EXPECT_EQ(reported, expected) << "differences: " << nlohmann::json::diff(expected, reported).dump(1);
  }
}

}  // namespace
}  // namespace AdsTest
