// The in-game advertising integration: this game has none, so its start-up step does nothing.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class AdvertyInitializer {
 public:
  static void Initialize() { BootTrace::Step("AdvertyInitializer.Initialize"); }
};

}  // namespace Tarnwick::Ostravane::Production
