// Push notifications are not used by this game: the manager only says it is initialised.
#pragma once

#include "engine/core/StaticState.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

class NotificationManager {
 public:
  static void Initialize();
  static bool IsInitialized() { return *_isInitialized; }
  static inline OnceEvent<> Initialized{};

 private:
  static inline Engine::StaticField<bool> _isInitialized{false};
};

}  // namespace Tarnwick::Ostravane::Production
