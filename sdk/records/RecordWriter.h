// The one writer of every adapter's record file <data-dir>/services/<service>.jsonl: one JSON
// object a line, kept pending until Flush, each run opened by a numbered "run_started" line.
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
  // <service>.jsonl or, after a rollover, <service>.jsonl.1. Without a folder nothing is written.
  RecordWriter(std::string service, std::optional<std::filesystem::path> dataDir,
               std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Formats {"t": t, "call": call, ...fields in their order} as one line (t to the millisecond)
  // and keeps it pending until Flush; nothing is kept once written.
  void Write(double t, std::string_view call,
             const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
  // Appends the pending lines (each whole or not at all) and rolls the file over to
  // <service>.jsonl.1 (replacing an older one) once it passes maxBytes.
  void Flush();
  int Run() const { return _run; }
  std::optional<std::filesystem::path> Path() const { return _path; }

 private:
  std::string _service;
  std::optional<std::filesystem::path> _path;
  std::uintmax_t _maxBytes;
  std::vector<std::string> _pending;
  int _run = 1;
};

}  // namespace Sdk::Records
