#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/TerminalText.h"

namespace Engine {

namespace {

struct LogState {
  LogSeverity threshold = LogSeverity::Warning;
  std::vector<std::shared_ptr<ILogSink>> sinks{std::make_shared<StderrLogSink>()};
};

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
  if (static_cast<int>(severity) < static_cast<int>(state.threshold)) return;
  LogEntry entry{severity, std::string(message), std::string(context)};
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

void Log::AddSink(std::shared_ptr<ILogSink> sink) { State().sinks.push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { State().sinks.clear(); }

ScopedLogCapture::ScopedLogCapture()
    : _sink(std::make_shared<MemoryLogSink>()), _previousThreshold(Log::Threshold()) {
  Log::AddSink(_sink);
  Log::SetThreshold(LogSeverity::Info);
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::RemoveSink(_sink);
  Log::SetThreshold(_previousThreshold);
}

}  // namespace Engine
