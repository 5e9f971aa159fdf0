/*
 * Applies the settings in force to the game and then reports which configuration is in use. The
 * request-gap tables are parsed and dropped, while the interstitial show gap is stored in
 * RCDefaultValues. A start-up apply ends there; a later one also sets the user properties and
 * sends one analytics event and one app-tracking event.
 */
#include "services/remoteconfig/RCClientSetup.h"

#include <memory>
#include <string>

#include "sdk/adapters/Adapters.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/OV_AppTrackingAnalyticUtility.h"
#include "services/analytics/UserProperties.h"
#include "services/hub/Ostravane.h"
#include "services/platform/IPLocation.h"
#include "services/remoteconfig/RCDefaultValues.h"
#include "services/remoteconfig/RCManager.h"
#include "services/remoteconfig/Utilities.h"

namespace Tarnwick::Ostravane::Production {

void RCClientSetup::ApplyConfiguration(bool isStartupApply, bool /*isAppResumeApply*/) {
  // Parsed so a malformed table shows in the log; the ad manager keeps its own retry table.
  for (const auto& [key, fallback] : {std::pair{"InterstitialRequestGaps", &RCDefaultValues::InterstitialRequestGaps},
                                      std::pair{"RewardedRequestGaps", &RCDefaultValues::RewardedRequestGaps}}) {
    const std::string text = RCManager::GetStringSetting(key, "");
    // An empty or absent setting takes the built-in table, so the CSV parser sees only non-empty
    // text.
    const auto table = text.empty() ? fallback() : ABTRConfig::Utilities::CSVToIntegerArray(text);
    (void)table;
  }
  // The current gap serves as the default, so a missing setting leaves it unchanged: with 30 in
  // force and no remote value, 30 is written back.
  RCDefaultValues::SetInterstitialShowGap(
      RCManager::GetIntSetting("InterstitialShowGap", RCDefaultValues::InterstitialShowGap()));
  if (isStartupApply) return;

  UserProperties::SetOV_ConfigInCache(RCManager::InCacheConfigId());
  UserProperties::SetOV_ConfigApplied(RCManager::UsingConfigId());
  auto parameters = std::make_shared<ParameterMap>();
  parameters->Set("InCacheConfig", RCManager::InCacheConfigId());
  parameters->Set("AppliedConfig", RCManager::UsingConfigId());
  // Reads whatever the lookup has so far, without waiting; until a country is stored this is "-".
  parameters->Set("CountryCode", IPLocation::Data().Country);
  OV_AnalyticsUtility::SendEventWithParameters("ConfigTag", parameters, false);

  const Ostravane* hub = Ostravane::Instance();
  // Without a hub the token is empty, and the event call below is still made with it.
  const std::string token = hub ? hub->OV_AppTrackingConfig.RemoteConfigToken : std::string();
  OV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(
      token, false, {{"CT", RCManager::UsingConfigId()}, {"AV", Sdk::Adapters::Current().Settings().Text("serviceLayer.appVersion", "")}});
}

}  // namespace Tarnwick::Ostravane::Production
