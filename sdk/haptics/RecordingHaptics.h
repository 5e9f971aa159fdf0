// The haptics adapter: there is no device here, so it counts what it would have played and
// writes every call it receives to <data-dir>/services/haptics.jsonl through the shared record
// writer (lines wait until Flush, every frame end and on exit). Without a folder it records
// nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sdk/haptics/IHaptics.h"
#include "sdk/records/RecordWriter.h"

namespace Sdk::Haptics {

class RecordingHaptics final : public IHaptics {
 public:
  static constexpr const char* RECORD_FILE = "services/haptics.jsonl";

  explicit RecordingHaptics(std::optional<std::filesystem::path> dataDir = std::nullopt,
                            std::uintmax_t maxBytes = Records::RecordWriter::DEFAULT_MAX_BYTES);
  ~RecordingHaptics() override = default;
  RecordingHaptics(const RecordingHaptics&) = delete;
  RecordingHaptics& operator=(const RecordingHaptics&) = delete;

  void PlayPreset(HapticPreset preset) override;
  void PlayConstant(float amplitude, float frequency, float seconds) override;
  void Stop() override;
  void SetEnabled(bool on) override;
  bool Enabled() const override { return _enabled; }

  // Appends the lines not yet written to the record file (nothing without a folder).
  void Flush();

  // Number of this run on the folder (1 for the first, and always 1 in memory).
  int Run() const { return _record.Run(); }
  // Haptics that would have been felt: presets and constant vibrations received while enabled.
  int PlayedCount() const { return _played; }
  std::optional<std::filesystem::path> RecordPath() const;

 private:
  Records::RecordWriter _record;
  int _played = 0;
  bool _enabled = true;
};

}  // namespace Sdk::Haptics
