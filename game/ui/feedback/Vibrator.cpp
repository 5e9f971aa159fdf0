/*
 * Static entry points that forward each pulse to the scene's vibration controller and do nothing
 * when there is none. The on/off switch bypasses the controller and lives in the haptics library,
 * so it can be read and set without one.
 */
#include "game/ui/feedback/Vibrator.h"

#include "game/ui/feedback/VibrationController.h"
#include "sdk/haptics/Haptics.h"

namespace Game::Scripts::Helpers {

// Keeps the controller found last time and searches again once that one is gone or marked
// destroyed, as after a scene change. A failed search stores an empty handle, so the next call
// simply searches again.
Controllers::VibrationController* Vibrator::Controller() {
  if (auto* cached = _vibrationController->Get(); cached && !cached->IsDestroyed()) return cached;
  Controllers::VibrationController* found = Controllers::VibrationController::Instance();
  *_vibrationController = Engine::Handle<Controllers::VibrationController>(found);
  return found;
}

void Vibrator::Vibrate() {
  if (auto* c = Controller()) c->Vibrate();
}
void Vibrator::Haptic(Sdk::Haptics::HapticPreset preset) {
  if (auto* c = Controller()) c->Haptic(preset);
}
void Vibrator::Light(float interval) {
  if (auto* c = Controller()) c->Light(interval);
}
void Vibrator::Medium() {
  if (auto* c = Controller()) c->Medium();
}
void Vibrator::Heavy(float interval) {
  if (auto* c = Controller()) c->Heavy(interval);
}
void Vibrator::Success() {
  if (auto* c = Controller()) c->Success();
}
void Vibrator::Failure() {
  if (auto* c = Controller()) c->Failure();
}
void Vibrator::StopHaptics() {
  if (auto* c = Controller()) c->StopHaptics();
}

void Vibrator::SetHapticsActive(bool active) { Sdk::Haptics::Haptics::Current().SetEnabled(active); }

bool Vibrator::HapticsActive() { return Sdk::Haptics::Haptics::Current().Enabled(); }

}  // namespace Game::Scripts::Helpers
