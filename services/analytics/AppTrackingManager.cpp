#include "services/analytics/AppTrackingManager.h"

#include <chrono>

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
  const auto days = std::chrono::duration_cast<std::chrono::days>(std::chrono::system_clock::now().time_since_epoch());
  Engine::Prefs::SetInt(INSTALL_DATE_KEY, static_cast<int>(days.count()));
}

void AppTrackingManager::TrackUCS(bool canCollect) {
  BootTrace::Step("AppTrackingManager.TrackUCS");
  _canCollect = canCollect;
}

}  // namespace Tarnwick::Ostravane::Production
