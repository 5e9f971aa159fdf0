// An empty shell: the game uses no such service, but the start-up still calls it in its place.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class FCMManager {
 public:
  void Initialize() { BootTrace::Step("FCMManager.Initialize"); }
};

}  // namespace Tarnwick::Ostravane::Production
