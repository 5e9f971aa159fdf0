// The analytics fan-out's entry points used at start-up and on pause. Smallest body until the
// fan-out is built: it starts the game-analytics and app-events SDKs and switches collection on.
#pragma once

#include <string>

#include "services/analytics/AnalyticsParameters.h"

namespace Tarnwick::Ostravane::Production {

class AnalyticManager {
 public:
  void Initialize();
  void EnableAnalytics();
  // Whether personal data may be collected, after the consent flow.
  void SetConsentStatus(bool canCollect);
  void OnApplicationPause(bool paused);
  // FIXME: smallest body until analytics lands
  void SendEvent(const std::string&, SharedParameters) {}
  bool IsInitialized() const { return _initialized; }
  bool CanCollect() const { return _canCollect; }

 private:
  bool _initialized = false;
  bool _canCollect = true;
};

}  // namespace Tarnwick::Ostravane::Production
