#include "sdk/haptics/RecordingHaptics.h"

#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Sdk::Haptics {

namespace {

// Unscaled seconds since the program started (the simulated clock in a headless run), to the
// millisecond the records use.
double Now() {
  Engine::World* world = Engine::World::CurrentOrNull();
  const double t = world ? world->TimeData().unscaledTime : 0.0;
  return std::round(t * 1000.0) / 1000.0;
}

// The highest run number already in the record, 0 when there is none. Lines that do not parse
// (a line torn by a crash) are passed over.
int LastRun(const std::filesystem::path& file, bool* endsWithNewline) {
  *endsWithNewline = true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  int last = 0;
  std::string line;
  while (std::getline(in, line)) {
    *endsWithNewline = !in.eof();
    auto object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object() || object.value("call", "") != "run_started") continue;
    auto run = object.find("run");
    if (run != object.end() && run->is_number_integer()) last = std::max(last, run->get<int>());
  }
  return last;
}

// Floats of the calls as the caller wrote them (0.2, not 0.20000000298023224).
double Tidy(float value) { return std::round(static_cast<double>(value) * 1e6) / 1e6; }

}  // namespace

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
  return "?";
}

std::string FormatRecordLine(const nlohmann::ordered_json& object) {
  std::string line = "{";
  bool first = true;
  for (const auto& [key, value] : object.items()) {
    if (!first) line += ", ";
    first = false;
    line += nlohmann::json(key).dump() + ": " + value.dump();
  }
  return line + "}";
}

RecordingHaptics::RecordingHaptics(std::optional<std::filesystem::path> dataDir) : _dataDir(std::move(dataDir)) {
  if (_dataDir) OpenRecord();
  // The run's first line is stamped 0 wherever the clock stands.
  _lines.push_back(FormatRecordLine({{"t", 0}, {"call", "run_started"}, {"run", _run}}));
}

RecordingHaptics::~RecordingHaptics() { Flush(); }

void RecordingHaptics::OpenRecord() {
  const std::filesystem::path path = *_dataDir / RECORD_FILE;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  bool endsWithNewline = true;
  _run = LastRun(path, &endsWithNewline) + 1;
  _file.open(path, std::ios::binary | std::ios::app);
  if (!_file) {
    Engine::Log::Error("Haptics: cannot write the record " + path.string() + "; recording in memory only");
    return;
  }
  // A line torn by a crash is closed, so the new run starts on a line of its own.
  if (!endsWithNewline) _file << '\n';
}

std::optional<std::filesystem::path> RecordingHaptics::RecordPath() const {
  if (!_dataDir) return std::nullopt;
  return *_dataDir / RECORD_FILE;
}

void RecordingHaptics::Record(const char* call, nlohmann::ordered_json fields) {
  nlohmann::ordered_json line;
  line["t"] = Now();
  line["call"] = call;
  for (const auto& [key, value] : fields.items()) line[key] = value;
  _lines.push_back(FormatRecordLine(line));
}

void RecordingHaptics::PlayPreset(HapticPreset preset) {
  Record("preset", {{"name", PresetName(preset)}});
  if (_enabled) ++_played;
}

void RecordingHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
  Record("constant", {{"amplitude", Tidy(amplitude)}, {"frequency", Tidy(frequency)}, {"seconds", Tidy(seconds)}});
  if (_enabled) ++_played;
}

void RecordingHaptics::Stop() { Record("stop", nlohmann::ordered_json::object()); }

void RecordingHaptics::SetEnabled(bool on) {
  _enabled = on;
  Record("enabled", {{"on", on}});
}

void RecordingHaptics::Flush() {
  if (!_file.is_open() || _written == _lines.size()) return;
  for (; _written < _lines.size(); ++_written) _file << _lines[_written] << '\n';
  _file.flush();
}

}  // namespace Sdk::Haptics
