// The game-analytics service's side of the fan-out: design events, with or without a value.
// It keeps no state; the SDK queues or drops events by itself, so it is always called.
#pragma once

#include <string>

#include <utility>
#include <vector>

namespace Tarnwick::Ostravane::Production {

class GameAnalyticsHandler {
 public:
  void Initialize();
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, float value);
  void SetConsentStatus(bool consentStatus);
  // Bucketed custom dimensions; no caller reaches them.
  void SetCustomDimension01(int value, const std::vector<std::pair<std::string, int>>& dimension);
  void SetCustomDimension02(int value, const std::vector<std::pair<std::string, int>>& dimension);
  void SetCustomDimension03(int value, const std::vector<std::pair<std::string, int>>& dimension);
};

}  // namespace Tarnwick::Ostravane::Production
