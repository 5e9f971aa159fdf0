/*
 * Passes pulses to the haptics library, dropping them while it is disabled. Light and heavy pulses
 * also go through a throttle, each with its own mark, so a light pulse does not hold back a heavy
 * one; the other pulses are not throttled.
 */
#include "game/ui/feedback/VibrationController.h"

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "game/frame/CoroutineController.h"
#include "sdk/haptics/Haptics.h"

namespace Game::Scripts::Controllers {

namespace {

using Sdk::Haptics::HapticPreset;

// While the player has switched vibration off the game tells the library nothing to play, so
// the record shows no pulse that was never felt.
Sdk::Haptics::IHaptics* Library() {
  Sdk::Haptics::IHaptics& haptics = Sdk::Haptics::Haptics::Current();
  return haptics.Enabled() ? &haptics : nullptr;
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle. It must not be empty.
Engine::Routine WaitThenCall(double seconds, std::function<void()> callback) {
  co_await Engine::WaitSeconds(seconds);
  callback();
}

}  // namespace

void VibrationController::Vibrate() {
  if (auto* haptics = Library()) haptics->PlayConstant(VIBRATE_AMPLITUDE, VIBRATE_FREQUENCY, VIBRATE_SECONDS);
}

void VibrationController::Haptic(HapticPreset preset) {
  if (auto* haptics = Library()) haptics->PlayPreset(preset);
}

void VibrationController::Light(float interval) {
  Throttled(HapticPreset::LightImpact, interval, &VibrationController::_isLightPlaying);
}

void VibrationController::Medium() { Haptic(HapticPreset::MediumImpact); }

void VibrationController::Heavy(float interval) {
  Throttled(HapticPreset::HeavyImpact, interval, &VibrationController::_isHeavyPlaying);
}

void VibrationController::Success() { Haptic(HapticPreset::Success); }

void VibrationController::Failure() { Haptic(HapticPreset::Failure); }

// Goes past the enabled check, so a stop is passed on even after haptics were switched off. The
// throttle marks stay set until their intervals end.
void VibrationController::StopHaptics() { Sdk::Haptics::Haptics::Current().Stop(); }

// The mark is set only after a pulse was sent, so calls made while haptics are disabled do not
// hold back the first one after enabling. With an interval of 0.1, a call at 0.05 s is ignored and
// does not extend the wait.
void VibrationController::Throttled(HapticPreset preset, float interval, bool VibrationController::*mark) {
  if (this->*mark) return;
  auto* haptics = Library();
  if (!haptics) return;
  haptics->PlayPreset(preset);
  this->*mark = true;
  ClearAfter(interval, mark);
}

void VibrationController::ClearAfter(float interval, bool VibrationController::*mark) {
  // The controller may be destroyed before the interval ends, so the callback looks it up again
  // instead of keeping `this`.
  Engine::Handle<VibrationController> self(this);
  auto clear = [self, mark] {
    if (VibrationController* live = self.Get()) live->*mark = false;
  };
  // If there is no host and this object is inactive too, the mark is cleared at once: that pulse
  // gets no throttling, but later ones are not blocked for good.
  if (CoroutineController::Instance()) {
    CoroutineController::DoAfterGivenTime(interval, std::move(clear));
    return;
  }
  // Without the scene's timed-callback host the mark would never clear: wait here instead.
  if (Owner().ActiveInHierarchy()) StartRoutine(WaitThenCall(interval, std::move(clear)));
  else clear();
}

}  // namespace Game::Scripts::Controllers
