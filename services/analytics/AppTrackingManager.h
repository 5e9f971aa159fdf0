// App tracking: starts the attribution SDK, keeps the install date, and hears whether data may
// be collected. Smallest body until the ad-goal events are built.
#pragma once

#include <string>

namespace Tarnwick::Ostravane::Production {

struct AppTrackingManagerConfig {
  std::string appToken;
  std::string environment = "production";
};

class AppTrackingManager {
 public:
  static constexpr const char* INSTALL_DATE_KEY = "__OV__INSTALL_DATE_KEY__";

  void Initialize(const AppTrackingManagerConfig& config);
  // Stores the install date when none is stored: the UTC time as "MM/dd/yyyy HH:mm:ss".
  void RegisterAppAttribution();
  void TrackUCS(bool canCollect);
  bool CanCollect() const { return _canCollect; }

 private:
  bool _canCollect = true;
};

}  // namespace Tarnwick::Ostravane::Production
