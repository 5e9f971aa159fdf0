// The game's facade to the ads.
// FIXME: until the ad manager exists this facade records each request and shows nothing (an
// interstitial that is not ready is simply not shown, so the game's flow is the same).
#pragma once

#include <string>
#include <vector>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class OV_AdUtility {
 public:
  static void ShowInterstitialAd(const std::string& placement) { _interstitialRequests->push_back(placement); }
  static const std::vector<std::string>& InterstitialRequests() { return *_interstitialRequests; }

 private:
  static inline Engine::StaticField<std::vector<std::string>> _interstitialRequests{};
};

}  // namespace Tarnwick::Ostravane::Production
