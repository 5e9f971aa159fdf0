#include "services/analytics/AnalyticManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

void AnalyticManager::Initialize() {
  BootTrace::Step("AnalyticManager.Initialize");
  try {
    auto& sdk = Sdk::Adapters::Current();
    const auto& settings = sdk.Settings();
    sdk.gameAnalytics.Initialize(settings.Text("serviceLayer.gameAnalytics.gameKey", ""),
                                 settings.Text("serviceLayer.gameAnalytics.secretKey", ""));
    sdk.facebook.Initialize([&sdk] { sdk.facebook.ActivateApp(); });
    _initialized = true;
  } catch (const std::exception& e) {
    OstravaneLogger::LogException("AnalyticManager", "Initialize", e);
  }
}

void AnalyticManager::EnableAnalytics() {
  BootTrace::Step("AnalyticManager.EnableAnalytics");
  auto& sdk = Sdk::Adapters::Current();
  sdk.gameAnalytics.SetEventSubmission(true);
  sdk.firebase.SetAnalyticsCollectionEnabled(true);
}

void AnalyticManager::SetConsentStatus(bool canCollect) {
  BootTrace::Step("AnalyticManager.SetConsentStatus");
  _canCollect = canCollect;
  auto& sdk = Sdk::Adapters::Current();
  sdk.firebase.SetAnalyticsCollectionEnabled(canCollect);
  sdk.facebook.SetAdvertiserIdCollection(canCollect);
}

void AnalyticManager::OnApplicationPause(bool) {}

}  // namespace Tarnwick::Ostravane::Production
