// The game's ad facade: its answers, the placement it carries back, the rewarded outcomes, and
// what it does with a configuration that lacks a format.
#include "services/ads/OV_AdUtility.h"

#include "AdsFixture.h"
#include "services/remoteconfig/RCDefaultValues.h"

namespace AdsTest {
namespace {

using Tarnwick::Ostravane::Production::AdResult;
using Tarnwick::Ostravane::Production::OV_AdUtility;
using Tarnwick::Ostravane::Production::RCDefaultValues;

// The defaulted equality lets a test compare a whole list at once, so a surplus result, a wrong
// order or a wrong field fails the same check.
struct Watched {
  std::string unit, fromOrTarget;
  AdResult result;
  bool operator==(const Watched&) const = default;
};

class AdFacade : public AdsFixture {
 protected:
  // Each call overwrites both ids, so a test that listens again must first unsubscribe the earlier
  // pair. Otherwise those handlers could no longer be removed and would still write into this
  // fixture.
  void Listen() {
    rewardedId = OV_AdUtility::OnRewardedAdWatched.Subscribe(
        [this](std::string unit, std::string from, AdResult result) { rewarded.push_back({unit, from, result}); });
    interstitialId = OV_AdUtility::OnInterstitialAdWatched.Subscribe(
        [this](std::string unit, std::string target, AdResult result) { interstitial.push_back({unit, target, result}); });
  }
  // The events are static while their handlers capture this fixture, so the handlers have to go
  // before it does. A test that never listened passes NO_SUBSCRIPTION here, and the looped test
  // passes ids it has already removed.
  void TearDown() override {
    OV_AdUtility::OnRewardedAdWatched.Unsubscribe(rewardedId);
    OV_AdUtility::OnInterstitialAdWatched.Unsubscribe(interstitialId);
    AdsFixture::TearDown();
  }
  std::vector<Watched> rewarded, interstitial;
  Engine::SubscriptionId rewardedId = Engine::NO_SUBSCRIPTION, interstitialId = Engine::NO_SUBSCRIPTION;
};

TEST_F(AdFacade, ARewardedAdEndsInRewardNoneOrErrorAsItWentAndNamesWhereItWasAskedFrom) {
  const struct {
    const char* name;
    nlohmann::json settings;
    bool closedEarly;
    AdResult expected;
  } cases[] = {
      {"watched to the end", nlohmann::json::object(), false, AdResult::REWARD},
      {"closed early", nlohmann::json::object(), true, AdResult::NONE},
      {"display failed", {{"mediation", {{"rewarded", {{"displayFailure", 1.0}}}}}}, false, AdResult::ERROR},
  };
  // The record directory is kept between cases. The counts of one still hold because Events drops
  // what it gathered whenever it meets a run_started line, which leaves the latest launch's
  // events.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.Relaunch();
    rewarded.clear();
    Start(c.settings);
    Listen();
    EXPECT_TRUE(OV_AdUtility::ShowRewardedAd("Shop", "shop-placement"));
    // Four quarter-second frames into the ad it must still be on screen; the assertion proves that
    // the close really interrupts it instead of coming after its end.
    if (c.closedEarly) {
      RunFor(1.0);
      ASSERT_TRUE(Sdk().IsShowingFullscreenAd());
      Sdk().CloseFullscreenAd();
    }
    RunFor(4.0);
    EXPECT_EQ(rewarded, (std::vector<Watched>{{"kf-android-rewarded", "Shop", c.expected}}));
    // Events returns pointers into a list that its next call clears, so this event's parameters
    // are read before the start events are asked for.
    const auto opportunity = Events("AD_REW_OPP");
    ASSERT_EQ(opportunity.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*opportunity[0]->parameters.Find("from")), "Shop");
    const auto start = Events("AD_REW_START_AppLovin");
    ASSERT_EQ(start.size(), 1u);
    // Events has already taken off the trailing game-progress parameters, so the last item is the
    // last of the event's own. The start is expected in the display-failure case too.
    EXPECT_EQ(start[0]->parameters.Items().back().first, "from");
    EXPECT_EQ(Events("AD_REW_SHOW_ERROR").size(), c.expected == AdResult::ERROR ? 1u : 0u);
    OV_AdUtility::OnRewardedAdWatched.Unsubscribe(rewardedId);
    OV_AdUtility::OnInterstitialAdWatched.Unsubscribe(interstitialId);
  }
}

TEST_F(AdFacade, NoRewardedAdLoadedAnswersFalseReportsNotFilledAndRaisesNothing) {
  Start({{"mediation", {{"rewarded", {{"fill", 0.0}}}}}});
  Listen();
  EXPECT_FALSE(OV_AdUtility::HasRewardedVideo());
  EXPECT_FALSE(OV_AdUtility::ShowRewardedAd("", "p"));
  RunFor(5);
  EXPECT_TRUE(rewarded.empty());
  const auto opportunity = Events("AD_REW_OPP");
  ASSERT_EQ(opportunity.size(), 1u);
  EXPECT_EQ(std::get<std::string>(*opportunity[0]->parameters.Find("from")), "") << "added even when empty";
  EXPECT_TRUE(Events("AD_REW_START_AppLovin").empty());
  EXPECT_TRUE(Mediation("show", "rewarded").empty());
}

// The built-in gap is 30 seconds and Start runs about one second past the SDK's start, so the
// request falls inside the gap. True therefore means an ad is loaded, not that it was shown.
TEST_F(AdFacade, AnInterstitialReadyDuringTheGapAnswersTrueButShowsAndRaisesNothing) {
  Start();
  Listen();
  EXPECT_TRUE(OV_AdUtility::IsInterstitialReady());
  EXPECT_TRUE(OV_AdUtility::ShowInterstitialAd("level-end"));
  RunFor(5);
  EXPECT_TRUE(interstitial.empty());
  EXPECT_TRUE(Mediation("show", "interstitial").empty());
  EXPECT_EQ(Events("AD_INT_OPP").size(), 1u);
}

TEST_F(AdFacade, TheResultOfAnInterstitialCarriesThePlacementOfTheLaterRequest) {
  Start();
  Listen();
  RCDefaultValues::SetInterstitialShowGap(0);
  EXPECT_TRUE(OV_AdUtility::ShowInterstitialAd("first-placement"));
  // After five frames the first ad is still open. The refused second request nevertheless replaces
  // the remembered placement, which is why the single close result names it.
  RunFor(1.25);
  EXPECT_FALSE(OV_AdUtility::ShowInterstitialAd("second-placement")) << "the shown ad is used up";
  RunFor(3.0);
  EXPECT_EQ(interstitial, (std::vector<Watched>{{"kf-android-interstitial", "second-placement", AdResult::CLOSE}}));
  EXPECT_EQ(Mediation("show", "interstitial").size(), 1u);
}

TEST_F(AdFacade, AConfigurationWithoutUnitsOfAFormatAnswersFalseAndLeavesTheManagerAlone) {
  // A merge patch replaces arrays whole, so an empty array removes the built-in units instead of
  // leaving them in place.
  Start({{"serviceLayer", {{"androidAdManagerConfig", {{"interstitialAdUnits", nlohmann::json::array()},
                                                        {"rewardedAdUnits", nlohmann::json::array()}}}}}});
  EXPECT_FALSE(OV_AdUtility::ShowInterstitialAd("p"));
  EXPECT_FALSE(OV_AdUtility::IsInterstitialReady());
  EXPECT_FALSE(OV_AdUtility::ShowRewardedAd("Shop", "p"));
  EXPECT_FALSE(OV_AdUtility::HasRewardedVideo());
  EXPECT_TRUE(Events("AD_INT_OPP").empty());
  EXPECT_TRUE(Events("AD_REW_OPP").empty());
  const auto loads = Mediation("load", "interstitial");
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads[0]["unit"], "") << "the manager still loads with the empty id";
}

// The address of key identifies the callback, not the lambda, so two different empty lambdas under
// one key count as the same subscriber. Adding again after the removals must succeed, which shows
// the entry was really gone.
TEST(AdFacadeEvents, SubscribingOneCallbackTwiceIsAnErrorAndRemovingItTwiceIsNot) {
  Game::Testing::GameTestWorld world;
  int key = 0;
  OV_AdUtility::AddInterstitialClosed(&key, [] {});
  EXPECT_THROW(OV_AdUtility::AddInterstitialClosed(&key, [] {}), std::invalid_argument);
  OV_AdUtility::AddRewardedClosed(&key, [] {});  // another event's set
  OV_AdUtility::RemoveInterstitialClosed(&key);
  OV_AdUtility::RemoveInterstitialClosed(&key);
  OV_AdUtility::AddInterstitialClosed(&key, [] {});
  OV_AdUtility::RemoveInterstitialClosed(&key);
  OV_AdUtility::RemoveRewardedClosed(&key);
}

}  // namespace
}  // namespace AdsTest
