// FIXME: smallest body until rc lands
#pragma once

#include <vector>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class RCDefaultValues {
 public:
  static int InterstitialShowGap() { return *_interstitialShowGap; }
  static void SetInterstitialShowGap(int seconds) { *_interstitialShowGap = seconds; }
  static std::vector<int> InterstitialRequestGaps() { return {}; }
  static std::vector<int> RewardedRequestGaps() { return {}; }
  static bool IsMopubEnabled() { return false; }

 private:
  static inline Engine::StaticField<int> _interstitialShowGap{30};
};

}  // namespace Tarnwick::Ostravane::Production
