#include "services/ads/AdManager.h"

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

void AdManager::Initialize(const AdManagerConfig& config) {
  BootTrace::Step("AdManager.Initialize");
  std::vector<std::string> units;
  for (const auto* unit : {&config.interstitialUnit, &config.rewardedUnit, &config.bannerUnit})
    if (!unit->empty()) units.push_back(*unit);
  Sdk::Adapters::Current().mediation.Initialize(config.sdkKey, units, [this](const Sdk::Mediation::SdkConfiguration& c) {
    _sdkInitialized = true;
    SdkInitialized.Raise(c);
  });
}

}  // namespace Tarnwick::Ostravane::Production
