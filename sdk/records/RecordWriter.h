// The one writer of the adapters' record files, <data-dir>/services/<service>.jsonl: one JSON
// object a line, in call order, never rewritten. Lines wait until Flush (every frame end and on
// exit) and are forgotten once written; a file that passes its size moves to <service>.jsonl.1
// so a long session stays bounded on disk. Each run on a folder starts with a numbered
// "run_started" line, and the numbers go on counting across a rollover (a file begun by a
// rollover opens with a "run_continued" line carrying the number).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk::Records {

class RecordWriter {
 public:
  static constexpr std::uintmax_t DEFAULT_MAX_BYTES = 4u * 1024u * 1024u;
  // Opens (appends to) <dataDir>/services/<service>.jsonl and writes the run's
  // {"t": 0, "call": "run_started", "run": N} line, N counting on from the last run found in
  // <service>.jsonl or, after a rollover, <service>.jsonl.1. Only the end of a file is read for
  // it (its first line when the end holds no marker), however large the file. Without a folder
  // nothing is written.
  RecordWriter(std::string service, std::optional<std::filesystem::path> dataDir,
               std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Formats {"t": t, "call": call, ...fields in their order} as one line (tidy floats: t to the
  // millisecond) and keeps it pending until Flush; nothing is kept once written. A line past
  // MAX_RECORD_LINE_BYTES is written as {"t", "call", "omittedBytes": its length} instead.
  void Write(double t, std::string_view call,
             const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  // Appends the pending lines (each whole or not at all) and rolls the file over to
  // <service>.jsonl.1 (replacing an older one) once it passes maxBytes.
  void Flush();
  int Run() const { return _run; }
  std::optional<std::filesystem::path> Path() const { return _path; }
  const std::string& Service() const { return _service; }

 private:
  void Open();
  void AppendLine(const std::string& line);
  void RollOver();

  std::string _service;
  std::optional<std::filesystem::path> _path;
  std::uintmax_t _maxBytes;
  std::vector<std::string> _pending;
  int _fd = -1;
  std::uintmax_t _size = 0;
  int _run = 1;
  double _lastT = 0;  // of the last line written, for the marker that starts a rolled-over file
};

// One record line as the files show it: {"t": 1.25, "call": "stop"} (", " and ": " between
// members, numbers as nlohmann writes them).
std::string FormatRecordLine(const nlohmann::ordered_json& object);
// A float argument as its caller wrote it (0.2, not 0.20000000298023224).
double Tidy(double value);
// Unscaled seconds of the current world (the simulated clock in a headless run), 0 without one.
double RecordClock();

}  // namespace Sdk::Records
