// The haptics adapter: there is no device here, so it keeps what it would have played and writes
// every call it receives, one JSON object a line, to <data-dir>/services/haptics.jsonl. Lines
// wait in memory until Flush (every frame end and on exit); each run on a folder starts with a
// "run_started" line numbering the runs. Without a folder it records in memory only.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/haptics/IHaptics.h"

namespace Sdk::Haptics {

class RecordingHaptics final : public IHaptics {
 public:
  static constexpr const char* RECORD_FILE = "services/haptics.jsonl";

  explicit RecordingHaptics(std::optional<std::filesystem::path> dataDir = std::nullopt);
  ~RecordingHaptics() override;
  RecordingHaptics(const RecordingHaptics&) = delete;
  RecordingHaptics& operator=(const RecordingHaptics&) = delete;

  void PlayPreset(HapticPreset preset) override;
  void PlayConstant(float amplitude, float frequency, float seconds) override;
  void Stop() override;
  void SetEnabled(bool on) override;
  bool Enabled() const override { return _enabled; }

  // Appends the lines not yet written to the record file (nothing without a folder).
  void Flush();

  // Every line of this run, the "run_started" line first.
  const std::vector<std::string>& Lines() const { return _lines; }
  // Number of this run on the folder (1 for the first, and always 1 in memory).
  int Run() const { return _run; }
  // Haptics that would have been felt: presets and constant vibrations received while enabled.
  int PlayedCount() const { return _played; }
  std::optional<std::filesystem::path> RecordPath() const;

 private:
  void Record(const char* call, nlohmann::ordered_json fields);
  void OpenRecord();

  std::optional<std::filesystem::path> _dataDir;
  std::ofstream _file;
  std::vector<std::string> _lines;
  std::size_t _written = 0;  // lines of _lines already in the file
  int _run = 1;
  int _played = 0;
  bool _enabled = true;
};

// One record line as the files show them: {"t": 1.25, "call": "stop"}.
std::string FormatRecordLine(const nlohmann::ordered_json& object);

}  // namespace Sdk::Haptics
