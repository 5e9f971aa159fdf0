#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/SceneObject.h"
#include "engine/core/TerminalText.h"

namespace Engine {

namespace {

// The log may be called from any thread (the crash keeper's writer, the HTTP and export readers
// log too). One lock guards the list and hands entries to the sinks one at a time; it is
// recursive so that a sink may log, or remove itself, while it writes.
struct LogState {
  std::atomic<LogSeverity> threshold{LogSeverity::Warning};
  std::recursive_mutex mutex;
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<StderrLogSink>()};  // guarded by mutex
};

// Built on first use, so logging already works from the static initialisers of other files.
LogState& State() {
  static LogState state;
  return state;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info: return "info";
    case LogSeverity::Warning: return "warning";
    case LogSeverity::Error: return "error";
  }
  return "?";
}

}  // namespace

bool MemoryLogSink::Contains(std::string_view text, LogSeverity severity) const {
  return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.severity == severity && e.message.find(text) != std::string::npos;
  });
}

bool MemoryLogSink::Contains(std::string_view text) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void StderrLogSink::Write(const LogEntry& entry) {
  // Messages quote what outside services and links said; the terminal gets it escaped.
  const std::string message = TerminalSafe(entry.message);
  if (entry.context.empty()) {
    std::fprintf(stderr, "[%s] %s\n", SeverityName(entry.severity), message.c_str());
  } else {
    std::fprintf(stderr, "[%s] %s (%s)\n", SeverityName(entry.severity), message.c_str(),
                 TerminalSafe(entry.context).c_str());
  }
}

void Log::Write(LogSeverity severity, std::string_view message, std::string_view context) {
  auto& state = State();
  if (static_cast<int>(severity) < static_cast<int>(state.threshold.load())) return;
  LogEntry entry{severity, std::string(message), std::string(context)};
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  // Copy: a sink may remove itself while writing.
  auto sinks = state.sinks;
  for (auto& sink : sinks) sink->Write(entry);
}

void Log::Info(std::string_view message, const SceneObject* context) {
  Write(LogSeverity::Info, message, context ? std::string_view(context->Name()) : "");
}
void Log::Warning(std::string_view message, const SceneObject* context) {
  Write(LogSeverity::Warning, message, context ? std::string_view(context->Name()) : "");
}
void Log::Error(std::string_view message, const SceneObject* context) {
  Write(LogSeverity::Error, message, context ? std::string_view(context->Name()) : "");
}

void Log::SetThreshold(LogSeverity severity) { State().threshold = severity; }
LogSeverity Log::Threshold() { return State().threshold; }

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
  auto& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  auto& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.sinks.erase(std::remove(state.sinks.begin(), state.sinks.end(), sink), state.sinks.end());
}

void Log::ClearSinks() {
  auto& state = State();
  std::lock_guard<std::recursive_mutex> lock(state.mutex);
  state.sinks.clear();
}

ScopedLogCapture::ScopedLogCapture()
    : _sink(std::make_shared<MemoryLogSink>()), _previousThreshold(Log::Threshold()) {
  Log::AddSink(_sink);
  Log::SetThreshold(LogSeverity::Info);
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(_sink);
  // Restores the value read at construction, so overlapping captures have to end in reverse order.
  Log::SetThreshold(_previousThreshold);
}

}  // namespace Engine
