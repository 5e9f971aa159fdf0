// The scene-wide haptics player behind the Vibrator facade: plays the library's presets and keeps
// light and heavy pulses apart by the interval their callers ask for, in game time.
#pragma once

#include "game/frame/Singleton.h"
#include "sdk/haptics/IHaptics.h"

namespace Game::Scripts::Controllers {

class VibrationController final : public Singleton<VibrationController> {
 public:
  static constexpr float VIBRATE_AMPLITUDE = 1.0f;
  static constexpr float VIBRATE_FREQUENCY = 0.0f;
  static constexpr float VIBRATE_SECONDS = 0.2f;

  // A constant vibration: amplitude 1, frequency 0, 0.2 s.
  void Vibrate();
  void Haptic(Sdk::Haptics::HapticPreset preset);
  // Ignored while the previous light pulse is within its interval.
  void Light(float interval);
  void Medium();
  // Ignored while the previous heavy pulse is within its interval.
  void Heavy(float interval);
  void Success();
  void Failure();
  void StopHaptics();

  bool IsLightPlaying() const { return _isLightPlaying; }
  bool IsHeavyPlaying() const { return _isHeavyPlaying; }

 private:
  // Throttled pulse: plays `preset` unless `mark` is set, then keeps it set for `interval`.
  void Throttled(Sdk::Haptics::HapticPreset preset, float interval, bool VibrationController::*mark);
  void ClearAfter(float interval, bool VibrationController::*mark);

  bool _isLightPlaying = false;
  bool _isHeavyPlaying = false;
};

}  // namespace Game::Scripts::Controllers
