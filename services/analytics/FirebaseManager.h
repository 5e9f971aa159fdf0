// The analytics backend's shared initialisation, which the analytics and the remote config both
// wait for: `Initialized` is raised once the backend reports its dependencies available (a late
// subscriber is called at once). A failure is logged and `Initialized` never comes.
#pragma once

#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

class FirebaseManager {
 public:
  static void Initialize();
  static bool IsInitialized() { return Initialized.HasHappened(); }
  static inline OnceEvent<> Initialized{};
};

}  // namespace Tarnwick::Ostravane::Production
