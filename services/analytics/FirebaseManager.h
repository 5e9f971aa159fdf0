// The analytics backend's shared start, which the analytics and the remote config both wait for.
// It runs once: later calls find the status set. `OnInitializeFinish` reports the outcome to
// whoever is subscribed then; `Initialized` also remembers a success for late subscribers.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

enum class FirebaseInitializeStatus { None = 0, Initializing = 1, Initialized = 2, InitializeError = 3 };

class FirebaseManager {
 public:
  static void Initialize();
  static FirebaseInitializeStatus InitializeStatus() { return *_status; }
  static bool IsInitialized() { return InitializeStatus() == FirebaseInitializeStatus::Initialized; }
  static inline Engine::StaticEvent<FirebaseInitializeStatus> OnInitializeFinish{};
  static inline OnceEvent<> Initialized{};

 private:
  static inline Engine::StaticField<FirebaseInitializeStatus> _status{FirebaseInitializeStatus::None};
};

}  // namespace Tarnwick::Ostravane::Production
