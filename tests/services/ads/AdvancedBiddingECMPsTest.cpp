/*
 * Checks that the bidding values for three ad formats start at -1, stay there while a request is
 * unanswered, and change only through the callback of their own format.
 */
#include "services/ads/AdvancedBiddingECMPs.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

TEST(AdvancedBiddingECMPs, StartAtMinusOneAndTakeTheStoresValuesPerThousand) {
  Game::Testing::GameTestWorld world;
  // The values are read through static functions, so these checks of the starting state must come
  // before any result is delivered below.
  EXPECT_EQ(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook, -1);
  EXPECT_EQ(AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook, -1);
  EXPECT_EQ(AdvancedBiddingECMPs::BannerECPMonetisationValues().Facebook, -1);

  {
    Engine::ScopedLogCapture log;
    AdvancedBiddingECMPs::FetchECPMs("US", "i", "r", "b");  // this game's store never answers
    EXPECT_EQ(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook, -1);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Sink().entries.empty()) << "an unanswered request is no failure yet: "
                                            << log.Sink().entries.front().message;
  }

  AdvancedBiddingECMPs::OnInterstitialResulted(std::map<std::string, std::string>{{"Facebook", "2.5"}});
  // The store's figure is per thousand, so "2.5" becomes 2.5 / 1000 = 0.0025.
  EXPECT_FLOAT_EQ(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook, 0.0025f);
  AdvancedBiddingECMPs::OnRewardedResulted(std::map<std::string, std::string>{{"Facebook", "lots"}});
  EXPECT_EQ(AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook, 0) << "unparsable text stores 0";
  AdvancedBiddingECMPs::OnBannerResulted(std::map<std::string, std::string>{{"Other", "3"}});
  EXPECT_EQ(AdvancedBiddingECMPs::BannerECPMonetisationValues().Facebook, -1) << "a missing field is left";
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
