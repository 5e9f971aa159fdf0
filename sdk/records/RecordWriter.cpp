/*
 * Numbers each run from the record already on disk, formats calls into pending lines and appends
 * them in one batch on Flush. The constructor must find the last run before it queues its own
 * start line, and an empty string at the front of _pending marks a torn line to be closed first.
 */
#include "sdk/records/RecordWriter.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace Sdk::Records {

namespace {

namespace fs = std::filesystem;

// The highest run number in `file`, 0 when there is none; torn lines are passed over.
int LastRun(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  int last = 0;
  std::string line;
  while (std::getline(in, line)) {
    auto object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object() || object.value("call", "") != "run_started") continue;
    auto run = object.find("run");
    if (run != object.end() && run->is_number_integer()) last = std::max(last, run->get<int>());
  }
  return last;
}

bool EndsWithNewline(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // A missing or empty file has no torn line to close.
  if (!in || in.tellg() <= 0) return true;
  in.seekg(-1, std::ios::end);
  return in.get() == '\n';
}

std::string Format(const nlohmann::ordered_json& object) {
  std::string line = "{";
  bool first = true;
  for (const auto& [key, value] : object.items()) {
    if (!first) line += ", ";
    first = false;
    line += nlohmann::json(key).dump() + ": " + value.dump();
  }
  return line + "}";
}

}  // namespace

RecordWriter::RecordWriter(std::string service, std::optional<fs::path> dataDir, std::uintmax_t maxBytes)
    : _service(std::move(service)), _maxBytes(maxBytes) {
  if (dataDir) {
    _path = *dataDir / "services" / (_service + ".jsonl");
    std::error_code ec;
    fs::create_directories(_path->parent_path(), ec);
    int last = LastRun(*_path);
    // After a rollover the current file may be missing or hold no start line: if the older file
    // ends at run 7, this run is 8.
    if (last == 0) last = LastRun(fs::path(_path->string() + ".1"));
    _run = last + 1;
    // A line torn by a crash is closed, so this run starts on a line of its own.
    if (!EndsWithNewline(*_path)) _pending.emplace_back();
  }
  _pending.push_back(Format({{"t", 0}, {"call", "run_started"}, {"run", _run}}));
  Flush();
}

RecordWriter::~RecordWriter() { Flush(); }

void RecordWriter::Write(double t, std::string_view call, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  // Rounds to the millisecond: 1.23456 becomes 1.235.
  line["t"] = std::round(t * 1000.0) / 1000.0;
  line["call"] = call;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  _pending.push_back(Format(line));
}

void RecordWriter::Flush() {
  if (!_path) {
    // Dropped so that lines do not pile up when there is no folder.
    _pending.clear();
    return;
  }
  if (_pending.empty()) return;
  std::string text;
  for (const auto& line : _pending) text += line.empty() ? "" : line + "\n";
  // The empty marker added no text above; here it becomes the newline that ends the torn line.
  if (!_pending.empty() && _pending.front().empty()) text.insert(0, "\n");
  std::ofstream out(*_path, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  // Returning before the clear keeps the lines for the next Flush.
  if (!out) {
    Engine::Log::Error("Records: cannot write " + _path->string() + "; the lines stay pending");
    return;
  }
  out.close();
  _pending.clear();
  std::error_code ec;
  // The size is checked after the append, so a file can pass the limit by one batch. On failure
  // file_size returns the largest value, hence the test of ec before renaming.
  if (fs::file_size(*_path, ec) > _maxBytes && !ec) fs::rename(*_path, fs::path(_path->string() + ".1"), ec);
}

}  // namespace Sdk::Records
