// The static facade through which every part of the game and the service layer sends analytics.
// With game-progress tracing, the provider's parameters ride along; on a caller's own map they
// are merged in skip mode, so a key the caller set keeps the caller's value.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "services/analytics/AnalyticPlatform.h"
#include "services/analytics/AnalyticsParameters.h"

namespace Tarnwick::Ostravane::Production {

class OV_AnalyticsUtility {
 public:
  static void SendEvent(const std::string& eventName, bool withGameProgressTracing);
  static void SendEvent(const std::string& eventName, bool withGameProgressTracing,
                        std::vector<AnalyticPlatform> toPlatforms);
  static void SendEventWithValue(const std::string& eventName, float value);
  static void SendEventWithParameters(const std::string& eventName, SharedParameters parameters,
                                      bool withGameProgressTracing);
  static void SendEventWithParameters(const std::string& eventName, SharedParameters parameters,
                                      bool withGameProgressTracing, std::vector<AnalyticPlatform> platforms);
  static void SetUserProperty(const std::string& property, const std::string& value);
  static void SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties);

  // Raised for every event the facade is asked to send, with its parameters as they leave the
  // facade (the game-progress ones merged in), before the fan-out's gate: for whoever watches what
  // the game reports (a test, a debug view). Handlers must not keep the reference.
  static inline Engine::StaticEvent<const std::string&, const ParameterMap&> Sent{};

  // The names of the last events handed to the facade, oldest first (the debug overlay's list).
  static constexpr std::size_t RECENT_EVENTS = 8;
  static std::vector<std::string> RecentEventNames();

 private:
  static void Remember(const std::string& eventName, const ParameterMap* parameters);
  static void AddTracing(ParameterMap& parameters);
};

}  // namespace Tarnwick::Ostravane::Production
