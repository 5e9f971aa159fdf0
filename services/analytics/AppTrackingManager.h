// App tracking: starts the attribution SDK, keeps the install date, and hears whether data may
// be collected. Smallest body until the ad-goal events are built.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sdk/mediation/IMediation.h"
#include "services/analytics/AppTrackingEvent.h"

namespace Tarnwick::Ostravane::Production {

struct AppTrackingManagerConfig {
  std::string appToken;
  std::string environment = "production";
  // FIXME: smallest body until rc lands
  std::string interstitialEventId, interstitialOppEventId, rewardedEventId, rewardedOppEventId, ucsId;
};

class AppTrackingManager {
 public:
  static constexpr const char* INSTALL_DATE_KEY = "__OV__INSTALL_DATE_KEY__";

  void Initialize(const AppTrackingManagerConfig& config);
  // Stores the install date when none is stored: the UTC time as "MM/dd/yyyy HH:mm:ss".
  void RegisterAppAttribution();
  void TrackUCS(bool canCollect);
  // FIXME: smallest body until rc lands
  void TrackEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&, bool) {}
  void TrackEvent(const AppTrackingEvent&, bool) {}
  void TrackRevenue(const Sdk::Mediation::AdInfo*) {}
  bool CanCollect() const { return _canCollect; }

 private:
  bool _canCollect = true;
};

}  // namespace Tarnwick::Ostravane::Production
