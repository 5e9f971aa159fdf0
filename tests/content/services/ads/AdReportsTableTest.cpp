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
  const struct {
    const char* name;
    nlohmann::json settings;
    double gap;           // the interstitial gap in force (30: the built-in)
    bool banner;          // the case is the banner's first payment instead of an interstitial
  } cases[] = {
      {"ready", nlohmann::json::object(), 0, false},
      {"gap", nlohmann::json::object(), 30, false},
      {"no-fill", {{"mediation", {{"interstitial", {{"fill", 0.0}}}}}}, 0, false},
      {"undisclosed", facebookInfo, 0, false},
      {"paid-banner", nlohmann::json::object(), 30, true},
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
    RunFor(2.0);
    const Mark mark = Here();
    if (c.banner) {
      RunFor(2.0);  // its next payment
    } else {
      Ostravane::AdManager().ShowInterstitialAd(INTERSTITIAL, "after-level");
      RunFor(4.0);  // the ad's three seconds, its close and what follows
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
