// The analytics backend's side of the fan-out. Sends are dropped until the backend reports its
// dependencies available; a consent decision that comes before that is kept and applied then.
// `Initialized` is raised once the backend's start has an outcome, success or not, so the other
// services are never held back by this one.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/firebase/IFirebase.h"
#include "services/analytics/AnalyticsParameters.h"
#include "services/analytics/FirebaseManager.h"

namespace Tarnwick::Ostravane::Production {

class FirebaseAnalyticsHandler {
 public:
  static inline Engine::StaticEvent<> Initialized{};

  void Initialize();
  bool IsInitialized() const { return _initialized; }
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, float value);
  void SendEvent(const std::string& label, const ParameterMap* parameters);
  void SendEvent(const std::string& label, const ParameterMap* parameters, float value);
  void SetUserProperty(const std::string& label, const std::string& value);
  void SetUserProperty(const std::string& label, int value, const std::vector<int>& valueList);
  void SetCustomDimension(const std::string& label, int value, const std::vector<std::pair<std::string, int>>& dimension);
  void SetConsentStatus(bool consentStatus);

  // The map as the backend takes it, in map order: "m_" metrics as numbers, the rest as text.
  static std::vector<Sdk::Firebase::Parameter> Convert(const ParameterMap& parameters);

 private:
  void HandleInitializeFinish(FirebaseInitializeStatus status);

  bool _initialized = false;
  bool _initCalled = false;
  bool _subscribed = false;
  std::optional<bool> _consentStatus;
};

}  // namespace Tarnwick::Ostravane::Production
