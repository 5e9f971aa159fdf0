/*
 * Passes each haptics call to _record as one line, stamped by RecordClock, and counts the playable
 * ones in _played. The switch _enabled gates the counter alone, so calls received while it is off
 * still reach the record.
 */
#include "sdk/haptics/RecordingHaptics.h"

namespace Sdk::Haptics {

using Records::RecordClock;
using Records::Tidy;

const char* PresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::Success: return "Success";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::SoftImpact: return "SoftImpact";
  }
  // The switch has no default case, so a preset added to the enum without a case here is recorded
  // as "?".
  return "?";
}

RecordingHaptics::RecordingHaptics(std::optional<std::filesystem::path> dataDir, std::uintmax_t maxBytes)
    : _record("haptics", std::move(dataDir), maxBytes) {}

std::optional<std::filesystem::path> RecordingHaptics::RecordPath() const { return _record.Path(); }

void RecordingHaptics::PlayPreset(HapticPreset preset) {
  _record.Write(RecordClock(), "preset", {{"name", PresetName(preset)}});
  // Two presets, SetEnabled(false) and a third preset leave four lines in the record but a count
  // of 2.
  if (_enabled) ++_played;
}

void RecordingHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
  _record.Write(RecordClock(), "constant",
                {{"amplitude", Tidy(amplitude)}, {"frequency", Tidy(frequency)}, {"seconds", Tidy(seconds)}});
  if (_enabled) ++_played;
}

void RecordingHaptics::Stop() { _record.Write(RecordClock(), "stop"); }

void RecordingHaptics::SetEnabled(bool on) {
  _enabled = on;
  _record.Write(RecordClock(), "enabled", {{"on", on}});
}

void RecordingHaptics::Flush() { _record.Flush(); }

}  // namespace Sdk::Haptics
