#include "services/analytics/AppTrackingManager.h"

#include <chrono>
#include <ctime>

#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

void AppTrackingManager::Initialize(const AppTrackingManagerConfig& config) {
  BootTrace::Step("AppTrackingManager.Initialize");
  Sdk::Adapters::Current().attribution.Start(config.appToken, config.environment, nullptr);
}

void AppTrackingManager::RegisterAppAttribution() {
  BootTrace::Step("AppTrackingManager.RegisterAppAttribution");
  if (!Engine::Prefs::Bound() || Engine::Prefs::HasKey(INSTALL_DATE_KEY)) return;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &utc);
  Engine::Prefs::SetString(INSTALL_DATE_KEY, text);
}

void AppTrackingManager::TrackUCS(bool canCollect) {
  BootTrace::Step("AppTrackingManager.TrackUCS");
  _canCollect = canCollect;
}

}  // namespace Tarnwick::Ostravane::Production
