// An ad configuration: the SDK key and the ad units of each format.
#pragma once

#include <string>

namespace Tarnwick::Ostravane::Production {

struct AdManagerConfig {
  std::string sdkKey;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::string bannerUnit;
};

}  // namespace Tarnwick::Ostravane::Production
