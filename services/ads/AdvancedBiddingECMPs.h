// The assumed value per impression, per ad format, of the bidding networks that do not disclose
// their revenue; the ad reports book it in place of the missing revenue. -1 books nothing.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

struct ECPMonetisationValuesByNetworkData {
  float Facebook = -1;
};

// A document of the remote store: field name → its text.
using ECPMDocument = std::optional<std::map<std::string, std::string>>;

class AdvancedBiddingECMPs {
 public:
  static const ECPMonetisationValuesByNetworkData& InterstitialECPMonetisationValues() { return *_interstitial; }
  static const ECPMonetisationValuesByNetworkData& RewardedECPMonetisationValues() { return *_rewarded; }
  static const ECPMonetisationValuesByNetworkData& BannerECPMonetisationValues() { return *_banner; }
  static void SetInterstitalECPMs(const ECPMonetisationValuesByNetworkData& values) { *_interstitial = values; }
  static void SetRewardedECPMs(const ECPMonetisationValuesByNetworkData& values) { *_rewarded = values; }
  static void SetBannerECPMs(const ECPMonetisationValuesByNetworkData& values) { *_banner = values; }

  // Asks the document store for the three formats' values; this game's store answers nothing.
  static void FetchECPMs(const std::string& countryCode, const std::string& intAdUId, const std::string& rvAdUId,
                         const std::string& bannerAdUId);
  static void OnInterstitialResulted(const ECPMDocument& document) { SetValuesFor(*_interstitial, document); }
  static void OnRewardedResulted(const ECPMDocument& document) { SetValuesFor(*_rewarded, document); }
  static void OnBannerResulted(const ECPMDocument& document) { SetValuesFor(*_banner, document); }
  // The store keeps values per thousand impressions.
  static void SetValuesFor(ECPMonetisationValuesByNetworkData& record, const ECPMDocument& document);

 private:
  static inline Engine::StaticField<ECPMonetisationValuesByNetworkData> _interstitial{};
  static inline Engine::StaticField<ECPMonetisationValuesByNetworkData> _rewarded{};
  static inline Engine::StaticField<ECPMonetisationValuesByNetworkData> _banner{};
};

}  // namespace Tarnwick::Ostravane::Production
