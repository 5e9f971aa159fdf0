// The haptics library as the game sees it: the stock presets, a constant vibration, stop, and
// the global on/off switch. While switched off the library plays nothing.
#pragma once

namespace Sdk::Haptics {

enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
};

// "LightImpact" and so on, as written in the record; "?" for a value outside the enum.
const char* PresetName(HapticPreset preset);

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void PlayPreset(HapticPreset preset) = 0;
  // amplitude and frequency 0..1, for `seconds`.
  virtual void PlayConstant(float amplitude, float frequency, float seconds) = 0;
  virtual void Stop() = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
};

}  // namespace Sdk::Haptics
