// The remote config's backend bridge: ready once the analytics backend has initialised
// (`Initialized` calls a late subscriber at once). Smallest body until the bridge is built.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

class FirebaseRCManager {
 public:
  void Initialize();
  static inline OnceEvent<> Initialized{};

 private:
  Engine::SubscriptionId _backend = Engine::NO_SUBSCRIPTION;
};

}  // namespace Tarnwick::Ostravane::Production
