// An ad configuration: the SDK key and the ad units of each format. Only the first unit of a
// format is ever shown; all of them are handed to the SDK at its start.
#pragma once

#include <string>
#include <vector>

#include "services/ads/AdInfo.h"

namespace Tarnwick::Ostravane::Production {

struct AdManagerConfig {
  std::string SDKKey;
  std::vector<AdInfo> InterstitialAdUnits;
  std::vector<AdInfo> RewardedAdUnits;
  std::vector<AdInfo> RichMediaAdUnits;
  std::vector<AdInfo> BannerAdUnits;
};

}  // namespace Tarnwick::Ostravane::Production
