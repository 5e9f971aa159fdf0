// The attribution service's tokens for this game (authored in content/data/services.json).
#pragma once

#include <string>

namespace Tarnwick::Ostravane::Production {

// Carries the app token, event tokens and environment that AppTrackingManager::Initialize copies
// whole, so later changes to the caller's object do not reach the manager; an empty ucsId means no
// consent event, and environment is "production" unless overwritten.
struct AppTrackingManagerConfig {
  std::string appToken;
  std::string interstitialEventId;
  std::string interstitialOppEventId;
  std::string rewardedEventId;
  std::string rewardedOppEventId;
  std::string ucsId;
  std::string environment = "production";

  const std::string& GetInterstitialEventId() const { return interstitialEventId; }
  const std::string& GetRewardedEventId() const { return rewardedEventId; }
  const std::string& GetInterstitialOpportunityEventId() const { return interstitialOppEventId; }
  const std::string& GetRewardedOpportunityEventId() const { return rewardedOppEventId; }
};

}  // namespace Tarnwick::Ostravane::Production
