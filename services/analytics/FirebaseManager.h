// The analytics backend's shared initialisation, which the analytics and the remote config both
// wait for: `Initialized` is raised once the backend reports its dependencies available (a late
// subscriber is called at once). A failure is logged and `Initialized` never comes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

// FIXME: smallest body until analytics lands
enum class FirebaseInitializeStatus { None = 0, Initializing = 1, Initialized = 2, InitializeError = 3 };

class FirebaseManager {
 public:
  static void Initialize();
  static bool IsInitialized() { return Initialized.HasHappened(); }
  static inline OnceEvent<> Initialized{};
  // FIXME: smallest body until analytics lands
  static FirebaseInitializeStatus InitializeStatus() { return *_status; }
  static inline Engine::StaticEvent<FirebaseInitializeStatus> OnInitializeFinish{};

 private:
  static inline Engine::StaticField<FirebaseInitializeStatus> _status{FirebaseInitializeStatus::None};
};

}  // namespace Tarnwick::Ostravane::Production
