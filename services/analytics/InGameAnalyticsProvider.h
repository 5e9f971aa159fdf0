// The game-progress parameters' provider. Smallest body until it is built: nothing to set up.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class InGameAnalyticsProvider {
 public:
  static void Initialize() { BootTrace::Step("InGameAnalyticsProvider.Initialize"); }
};

}  // namespace Tarnwick::Ostravane::Production
