// App tracking: the attribution SDK's wrapper. It starts the SDK, copies the attribution into
// the user properties once it arrives, and hands every event to the SDK whatever the consent
// (consent is reported as an event of its own) and whether or not the attribution has come.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "services/analytics/AppTrackingEvent.h"
#include "services/analytics/AnalyticsParameters.h"
#include "services/analytics/AppTrackingManagerConfig.h"

namespace Sdk::Attribution {
struct AttributionInfo;
}
namespace Sdk::Mediation {
struct AdInfo;
}
namespace Engine {
class Component;
}

namespace Tarnwick::Ostravane::Production {

class IAppTrackingManager {
 public:
  virtual ~IAppTrackingManager() = default;
  virtual void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) = 0;
  virtual void TrackUCS(bool status) = 0;
  virtual void TrackEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& callbackParams,
                          bool withGameProgressTracing) = 0;
  virtual void TrackEvent(const AppTrackingEvent& trackingEvent, bool withGameProgressTracing) = 0;
  virtual std::string GetInterstitialEventId() = 0;
  virtual std::string GetRewardedEventId() = 0;
  virtual std::string GetInterstitialOpportunityEventId() = 0;
  virtual std::string GetRewardedOpportunityEventId() = 0;
};

class AppTrackingManager final : public IAppTrackingManager {
 public:
  static constexpr const char* INSTALL_DATE_KEY = "__OV__INSTALL_DATE_KEY__";

  void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) override;
  void TrackUCS(bool status) override;
  void TrackEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& callbackParams,
                  bool withGameProgressTracing) override;
  void TrackEvent(const AppTrackingEvent& trackingEvent, bool withGameProgressTracing) override;
  std::string GetInterstitialEventId() override { return _config.interstitialEventId; }
  std::string GetRewardedEventId() override { return _config.rewardedEventId; }
  std::string GetInterstitialOpportunityEventId() override { return _config.interstitialOppEventId; }
  std::string GetRewardedOpportunityEventId() override { return _config.rewardedOppEventId; }
  // nullptr: reported to analytics as "AdInfo is NULL!", nothing reaches the SDK.
  void TrackRevenue(const Sdk::Mediation::AdInfo* info);

  // The game-progress part of an event: "LevelIndex", "LevelTag", "TriggerAction" and
  // "PrevOppLevelIndex", in that order, those present, as texts.
  static std::vector<std::pair<std::string, std::string>> TracingParameters(const ParameterMap& progress);

  // The install date, at start-up.
  void RegisterAppAttribution();
  bool IsInitialized() const { return _isInitilized; }
  // The last consent answer heard; true before any.
  bool CanCollect() const { return _canCollect; }

 private:
  static void CopyAttribution(const Sdk::Attribution::AttributionInfo& attribution);
  Engine::Component* RoutineHost();

  bool _isInitilized = false;
  bool _configStored = false;
  bool _canCollect = true;
  AppTrackingManagerConfig _config;
};

}  // namespace Tarnwick::Ostravane::Production
