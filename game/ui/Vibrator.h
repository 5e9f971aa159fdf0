// The static haptics facade.
// FIXME: only the global switch exists until the haptics adapter arrives.
#pragma once

#include "engine/core/StaticState.h"

namespace Game::Scripts::Helpers {

class Vibrator {
 public:
  static void SetHapticsActive(bool active) { *_active = active; }
  static bool HapticsActive() { return *_active; }

 private:
  static inline Engine::StaticField<bool> _active{true};
};

}  // namespace Game::Scripts::Helpers
