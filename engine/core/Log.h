// The engine log: three severities, an optional context object, and sinks that tests can read.
// Not a service-layer log: the service layer formats its own messages and writes them through here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogSeverity { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogSeverity severity = LogSeverity::Info;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
};

// Receives every entry at or above the log's threshold, one at a time, on the thread that logged
// it.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Keeps every entry in memory; the sink tests install to read what was logged.
class MemoryLogSink final : public ILogSink {
 public:
  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  bool Contains(std::string_view text, LogSeverity severity) const;
  bool Contains(std::string_view text) const;
  void Clear() { entries.clear(); }
  std::vector<LogEntry> entries;
};

// Writes "[warning] message (context)" lines to stderr, control bytes escaped (TerminalSafe).
class StderrLogSink final : public ILogSink {
 public:
  void Write(const LogEntry& entry) override;
};

class SceneObject;

// Static facade: reaches the log of the current world, or a process-wide fallback that writes
// to stderr when no world exists (tools, start-up).
class Log {
 public:
  static void Info(std::string_view message, const SceneObject* context = nullptr);
  static void Warning(std::string_view message, const SceneObject* context = nullptr);
  static void Error(std::string_view message, const SceneObject* context = nullptr);
  static void Write(LogSeverity severity, std::string_view message, std::string_view context);

  // Entries below the threshold are dropped before they reach any sink.
  static void SetThreshold(LogSeverity severity);
  static LogSeverity Threshold();

  // Sinks are shared by every world of the process; tests add a MemoryLogSink and remove it.
  static void AddSink(std::shared_ptr<ILogSink> sink);
  static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
  // Removes every sink (the stderr sink included); the log then writes nowhere.
  static void ClearSinks();
};

// Installs a memory sink for the lifetime of the object and lowers the threshold to Info.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  const MemoryLogSink& Sink() const { return *_sink; }
  MemoryLogSink& Sink() { return *_sink; }

 private:
  std::shared_ptr<MemoryLogSink> _sink;
  LogSeverity _previousThreshold;
};

}  // namespace Engine
