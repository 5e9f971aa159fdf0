/*
 * Turns haptics calls into two-motor rumble on an SDL game controller. A play call goes first to
 * _record, which also owns the on/off switch, then PulseFor maps it to a pulse and Rumble sends
 * that to whatever Gamepad returns. The controller is opened at first use and kept in _gamepad, so
 * plugging and unplugging are noticed at the next play call.
 */
#include "sdk/haptics/SdlRumbleHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Sdk::Haptics {

namespace {

// Scales to SDL's 16-bit motor range: 0.5 gives 32767.5, rounded to 32768.
Uint16 Motor(float strength) { return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

RumblePulse PulseFor(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return {0.0f, 0.25f, 25};
    case HapticPreset::Success: return {0.35f, 0.6f, 140};
    case HapticPreset::Warning: return {0.5f, 0.5f, 160};
    case HapticPreset::Failure: return {0.8f, 0.4f, 260};
    case HapticPreset::LightImpact: return {0.15f, 0.35f, 40};
    case HapticPreset::MediumImpact: return {0.45f, 0.5f, 60};
    case HapticPreset::HeavyImpact: return {0.95f, 0.75f, 90};
    case HapticPreset::RigidImpact: return {0.2f, 0.9f, 35};
    case HapticPreset::SoftImpact: return {0.5f, 0.15f, 80};
  }
  return {};
}

// Amplitude 0.8 at frequency 0.25 for 0.5 s gives low 0.6, high 0.2 and 500 ms. Longer vibrations
// are cut at 10 s.
RumblePulse PulseFor(float amplitude, float frequency, float seconds) {
  const float a = std::clamp(amplitude, 0.0f, 1.0f);
  const float f = std::clamp(frequency, 0.0f, 1.0f);
  return {a * (1.0f - f), a * f, static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f))};
}

SdlRumbleHaptics::SdlRumbleHaptics(IHaptics& record) : _record(record) {
  _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!_started) Engine::Log::Warning(std::string("Haptics: no gamepad support (") + SDL_GetError() + "); rumble is off");
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
  if (_gamepad) {
    SDL_GameControllerRumble(_gamepad, 0, 0, 0);
    SDL_GameControllerClose(_gamepad);
  }
  if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* SdlRumbleHaptics::Gamepad() {
  if (!_started) return nullptr;
  // Refreshes SDL's view of the controllers, so the attached check below can notice an unplugged
  // one.
  SDL_GameControllerUpdate();
  if (_gamepad && !SDL_GameControllerGetAttached(_gamepad)) {
    SDL_GameControllerClose(_gamepad);
    _gamepad = nullptr;
  }
  if (_gamepad) return _gamepad;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    _gamepad = SDL_GameControllerOpen(i);
    if (_gamepad) {
      Engine::Log::Info(std::string("Haptics: rumbling on ") + (SDL_GameControllerName(_gamepad) ? SDL_GameControllerName(_gamepad) : "a gamepad"));
      // Lets the log report a missing gamepad once more if this one is lost.
      _toldNoGamepad = false;
      return _gamepad;
    }
  }
  return nullptr;
}

bool SdlRumbleHaptics::HasGamepad() { return Gamepad() != nullptr; }

void SdlRumbleHaptics::Rumble(const RumblePulse& pulse) {
  if (!_record.Enabled()) return;
  _SDL_GameController* pad = Gamepad();
  if (!pad) {
    if (!_toldNoGamepad) Engine::Log::Info("Haptics: no gamepad connected, so nothing rumbles");
    _toldNoGamepad = true;
    return;
  }
  // SDL returns 0 on success, so a pad that cannot rumble is not counted. A negative duration is
  // raised to 0, as the unsigned cast would make it huge.
  if (SDL_GameControllerRumble(pad, Motor(pulse.low), Motor(pulse.high), static_cast<Uint32>(std::max(pulse.milliseconds, 0))) == 0)
    ++_played;
}

void SdlRumbleHaptics::PlayPreset(HapticPreset preset) {
  _record.PlayPreset(preset);
  Rumble(PulseFor(preset));
}

void SdlRumbleHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
  _record.PlayConstant(amplitude, frequency, seconds);
  Rumble(PulseFor(amplitude, frequency, seconds));
}

void SdlRumbleHaptics::Stop() {
  _record.Stop();
  if (_gamepad) SDL_GameControllerRumble(_gamepad, 0, 0, 0);
}

void SdlRumbleHaptics::SetEnabled(bool on) {
  _record.SetEnabled(on);
  // Switching off also ends a rumble already running; Rumble's own check only holds back new ones.
  if (!on && _gamepad) SDL_GameControllerRumble(_gamepad, 0, 0, 0);
}

}  // namespace Sdk::Haptics
