// FIXME: smallest body until rc lands
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Ostravane::Production {

class OV_AppTrackingAnalyticUtility {
 public:
  static void SendAppTrackingAnalyticEvent(const std::string&, bool,
                                           const std::vector<std::pair<std::string, std::string>>&) {}
  static void SetInterstitialAdCount() {}
  static void SetRewardedAdCount() {}
};

}  // namespace Tarnwick::Ostravane::Production
