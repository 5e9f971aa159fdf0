// The static facade through which every part of the game sends analytics events.
// FIXME: until the analytics fan-out exists this facade only records each call, in order, so the
// game's events can be seen (and tested); nothing reaches a service yet.
#pragma once

#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "services/analytics/AnalyticsParameters.h"

namespace Tarnwick::Ostravane::Production {

struct RecordedAnalyticsEvent {
  std::string name;
  ParameterMap parameters;
  bool withProgress = false;
};

class OV_AnalyticsUtility {
 public:
  // `withProgress`: add the game-progress parameters (trigger action, level index and tag).
  static void SendEventWithParameters(const std::string& name, const ParameterMap& parameters, bool withProgress = false) {
    _recorded->push_back({name, parameters, withProgress});
  }
  // FIXME: smallest body until analytics lands
  static void SendEventWithParameters(const std::string& eventName, SharedParameters parameters,
                                      bool withGameProgressTracing) {
    SendEventWithParameters(eventName, parameters ? *parameters : ParameterMap{}, withGameProgressTracing);
  }
  static const std::vector<RecordedAnalyticsEvent>& Recorded() { return *_recorded; }

 private:
  static inline Engine::StaticField<std::vector<RecordedAnalyticsEvent>> _recorded{};
};

}  // namespace Tarnwick::Ostravane::Production
