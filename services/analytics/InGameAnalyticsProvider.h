// The game-progress parameters' provider. Smallest body until it is built: nothing to set up.
#pragma once

#include <memory>

#include "services/analytics/AnalyticsParameters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class InGameAnalyticsProvider {
 public:
  static void Initialize() { BootTrace::Step("InGameAnalyticsProvider.Initialize"); }
  // FIXME: smallest body until analytics lands
  static SharedParameters GetGameProgressTracingParameters() { return std::make_shared<ParameterMap>(); }
};

}  // namespace Tarnwick::Ostravane::Production
