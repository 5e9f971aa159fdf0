// The static haptics facade game code calls for impacts. Every call goes to the scene's
// VibrationController (found again whenever the cached one is gone) and does nothing without
// one. The global switch belongs to the haptics library.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StaticState.h"
#include "sdk/haptics/IHaptics.h"

namespace Game::Scripts::Controllers {
class VibrationController;
}

namespace Game::Scripts::Helpers {

class Vibrator {
 public:
  static void Vibrate();
  static void Haptic(Sdk::Haptics::HapticPreset preset);
  static void Light(float interval);
  static void Medium();
  static void Heavy(float interval);
  static void Success();
  static void Failure();
  static void StopHaptics();

  // The library's on/off switch (the player's vibration setting).
  static void SetHapticsActive(bool active);
  static bool HapticsActive();

 private:
  static Controllers::VibrationController* Controller();
  static inline Engine::StaticField<Engine::Handle<Controllers::VibrationController>> _vibrationController{};
};

}  // namespace Game::Scripts::Helpers
