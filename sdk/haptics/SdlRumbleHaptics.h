// The haptics library on a desktop: the presets and constant vibrations played as rumble on the
// first connected gamepad (SDL's game controller API).
#pragma once

#include "sdk/haptics/IHaptics.h"

struct _SDL_GameController;

namespace Sdk::Haptics {

// One rumble: strength of the low- and high-frequency motors (0..1) and how long, in ms.
struct RumblePulse {
  float low = 0;
  float high = 0;
  int milliseconds = 0;
};

// How each preset feels on a gamepad.
RumblePulse PulseFor(HapticPreset preset);
// A constant vibration: the amplitude shared between the motors by the frequency (0 all low, 1 all high).
RumblePulse PulseFor(float amplitude, float frequency, float seconds);

// Every call also goes on to the record the game keeps of its haptics, so the service record
// reads the same with or without a gamepad. The global switch is honoured: while off nothing
// rumbles. Without a gamepad nothing happens, and the log says so once.
class SdlRumbleHaptics final : public IHaptics {
 public:
  // `record` must outlive this adapter (the program drops the adapter before the world goes).
  explicit SdlRumbleHaptics(IHaptics& record);
  ~SdlRumbleHaptics() override;
  SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
  SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

  void PlayPreset(HapticPreset preset) override;
  void PlayConstant(float amplitude, float frequency, float seconds) override;
  void Stop() override;
  void SetEnabled(bool on) override;
  bool Enabled() const override { return _record.Enabled(); }

  // Rumbles sent to a gamepad so far.
  int RumblesPlayed() const { return _played; }
  bool HasGamepad();

 private:
  void Rumble(const RumblePulse& pulse);
  // The open gamepad, opening the first one connected when there is none (or it was unplugged).
  _SDL_GameController* Gamepad();

  IHaptics& _record;
  _SDL_GameController* _gamepad = nullptr;
  bool _started = false;
  bool _toldNoGamepad = false;
  int _played = 0;
};

}  // namespace Sdk::Haptics
