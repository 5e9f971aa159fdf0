// Every analytics event of the application passes through here on its way to the three outside
// services. Nothing goes out while analytics is disabled; once enabled, sends wait (each on its
// own routine, checked once per frame) until the services are initialised, and parameter maps
// lose their null entries just before they go out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "services/analytics/AnalyticPlatform.h"
#include "services/analytics/AnalyticsParameters.h"

namespace Engine {
class SceneObject;
}

namespace Tarnwick::Ostravane::Production {

class GameAnalyticsHandler;
class FirebaseAnalyticsHandler;
class FacebookAnalyticsHandler;

using Thresholds = std::vector<int>;
using Dimension = std::vector<std::pair<std::string, int>>;

class IAnalyticManager {
 public:
  virtual ~IAnalyticManager() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void EnableAnalytics() = 0;
  virtual void DisableAnalytics() = 0;
  virtual bool IsEnabled() const = 0;
  virtual void SetConsentStatus(bool consentStatus) = 0;
  virtual void SendEvent(const std::string& eventName, std::vector<AnalyticPlatform> platforms) = 0;
  virtual void SendEvent(const std::string& eventName, float value, std::vector<AnalyticPlatform> platforms) = 0;
  virtual void SendEvent(const std::string& label, SharedParameters parameters) = 0;
  virtual void SendEvent(const std::string& label, SharedParameters parameters, float value) = 0;
  virtual void SetCustomDimension(const std::string& label, int value, const Dimension& dimension) = 0;
  virtual void SetCustomDimension01(int value, const Dimension& dimension) = 0;
  virtual void SetCustomDimension02(int value, const Dimension& dimension) = 0;
  virtual void SetCustomDimension03(int value, const Dimension& dimension) = 0;
  virtual void SetUserProperty(const std::string& propertyLabel, int value, const Thresholds& valueList) = 0;
  virtual void SetUserProperty(const std::string& propertyLabel, const std::string& value) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

class AnalyticManager final : public IAnalyticManager {
 public:
  void Initialize() override;
  bool IsInitialized() const override { return _isInitialized; }
  void EnableAnalytics() override;
  void DisableAnalytics() override;
  bool IsEnabled() const override { return _isEnabled; }
  void SetConsentStatus(bool consentStatus) override;
  void SendEvent(const std::string& eventName, std::vector<AnalyticPlatform> platforms) override;
  void SendEvent(const std::string& eventName, float value, std::vector<AnalyticPlatform> platforms) override;
  void SendEvent(const std::string& label, SharedParameters parameters) override;
  void SendEvent(const std::string& label, SharedParameters parameters, float value) override;
  void SendEvent(const std::string& label, SharedParameters parameters, std::vector<AnalyticPlatform> platforms);
  void SendROASEvent(const std::string& adPlatform, const std::string& adNetwork, const std::string& adFormat,
                     const std::string& adUnitName, double publisherRevenue, const std::string& currency,
                     const std::string& precision);
  void SetCustomDimension(const std::string& label, int value, const Dimension& dimension) override;
  void SetCustomDimension01(int, const Dimension&) override {}
  void SetCustomDimension02(int, const Dimension&) override {}
  void SetCustomDimension03(int, const Dimension&) override {}
  void SetUserProperty(const std::string& propertyLabel, int value, const Thresholds& valueList) override;
  void SetUserProperty(const std::string& propertyLabel, const std::string& value) override;
  void SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties);
  void OnApplicationPause(bool paused) override;
  // The last consent answer handed on (collection allowed until one comes).
  bool CanCollect() const { return _consentStatus; }

  // Removes every key whose value is null from `parameters`, logging each.
  static void CheckAndRepairDictionary(ParameterMap& parameters);

  // Shared by every manager, as the SDKs behind them are.
  static GameAnalyticsHandler& GameAnalytics();
  static FirebaseAnalyticsHandler& Firebase();
  static FacebookAnalyticsHandler& Facebook();

 private:
  // Runs `action` now when initialised, else on a routine of its own once it is.
  void DoAfterInit(std::function<void()> action);
  void EnsureRoutineHost();

  bool _isEnabled = false;
  bool _isInitialized = false;
  bool _isFirebaseInited = false;
  bool _consentStatus = true;
  Engine::Handle<Engine::Component> _routineHost;
};

}  // namespace Tarnwick::Ostravane::Production
