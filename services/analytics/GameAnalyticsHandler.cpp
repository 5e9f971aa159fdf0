/*
 * Passes design events and the consent status on to the GameAnalytics SDK through the current
 * adapters. Each call looks the adapter up again, so nothing is held between calls. Initialize
 * starts the SDK with two texts from the settings; both SendEvent overloads end in the same
 * adapter call and differ only in whether a value goes with the name.
 */
#include "services/analytics/GameAnalyticsHandler.h"

#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/UserPropertyBuckets.h"

namespace Tarnwick::Ostravane::Production {

// Without a current world the object is skipped, but the SDK is still started. DontDestroyOnLoad
// keeps the object across scene changes.
void GameAnalyticsHandler::Initialize() {
  // The SDK's component lives on an object of its own, as its documentation asks.
  if (auto* world = Engine::World::CurrentOrNull()) world->CreateObject("GameAnalytics").DontDestroyOnLoad();
  auto& sdk = Sdk::Adapters::Current();
  sdk.gameAnalytics.Initialize(sdk.Settings().Text("serviceLayer.gameAnalytics.gameKey", ""),
                               sdk.Settings().Text("serviceLayer.gameAnalytics.secretKey", ""));
}

void GameAnalyticsHandler::SendEvent(const std::string& eventName) {
  // nullopt marks an event that has no value, which is not the same as one sent with 0.
  Sdk::Adapters::Current().gameAnalytics.DesignEvent(eventName, std::nullopt);
}

void GameAnalyticsHandler::SendEvent(const std::string& eventName, float value) {
  Sdk::Adapters::Current().gameAnalytics.DesignEvent(eventName, static_cast<double>(value));
}

void GameAnalyticsHandler::SetConsentStatus(bool consentStatus) {
  Sdk::Adapters::Current().gameAnalytics.SetEventSubmission(consentStatus);
}

// The SDK's custom dimensions have no adapter call: the bucket is chosen and goes nowhere.
void GameAnalyticsHandler::SetCustomDimension01(int value, const std::vector<std::pair<std::string, int>>& dimension) {
  (void)BucketKey(value, dimension);
}
void GameAnalyticsHandler::SetCustomDimension02(int value, const std::vector<std::pair<std::string, int>>& dimension) {
  (void)BucketKey(value, dimension);
}
void GameAnalyticsHandler::SetCustomDimension03(int value, const std::vector<std::pair<std::string, int>>& dimension) {
  (void)BucketKey(value, dimension);
}

}  // namespace Tarnwick::Ostravane::Production
