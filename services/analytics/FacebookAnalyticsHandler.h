// The app-events service's side of the fan-out. Events before its SDK is up are dropped with a
// warning; once up, advertiser-id collection follows the consent manager's answer.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/analytics/AnalyticsParameters.h"

namespace Tarnwick::Ostravane::Production {

class FacebookAnalyticsHandler {
 public:
  void Initialize();
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, float value);
  void SendEvent(const std::string& label, const ParameterMap* parameters, std::optional<float> value = std::nullopt);
  void SetConsentStatus(bool consentStatus);
  void OnApplicationPause(bool paused);

  // The map as an object in insertion order, numbers and bools as themselves.
  static nlohmann::ordered_json ToJson(const ParameterMap& parameters);

 private:
  void InitCallback();
  void Log(const std::string& name, std::optional<float> value, const nlohmann::ordered_json& params);
};

}  // namespace Tarnwick::Ostravane::Production
