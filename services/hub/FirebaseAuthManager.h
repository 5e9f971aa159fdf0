// The backend's sign-in: nothing signs in in this game. Initialize only marks it initialised;
// AuthenticationResulted is never raised and User stays empty.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

// The signed-in backend user (none here).
struct FirebaseUser {
  std::string UserId;
};

class FirebaseAuthManager {
 public:
  void Initialize() {
    BootTrace::Step("FirebaseAuthManager.Initialize");
    *_isInited = true;
  }
  static bool IsInited() { return *_isInited; }
  static const FirebaseUser& User() { return *_user; }
  static inline Engine::StaticEvent<FirebaseUser> AuthenticationResulted{};

 private:
  static inline Engine::StaticField<bool> _isInited{};
  static inline Engine::StaticField<FirebaseUser> _user{};
};

}  // namespace Tarnwick::Ostravane::Production
