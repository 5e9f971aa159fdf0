// `ketterfall events`: prints what the game told each outside service, one readable line per
// recorded call, newest last; --follow keeps printing as a running game adds lines. The files are
// read as a stream: memory stays at a line per service, whatever their size.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace App {

struct EventsQuery {
  std::filesystem::path dataDir;
  std::optional<std::string> service;  // e.g. "haptics"; all services when empty
  std::optional<std::string> grep;     // keep lines containing this text
  bool follow = false;
  // With follow: how long to wait between two reads, and what runs before each wait (false
  // stops following); tests roll the files over there.
  std::chrono::milliseconds pollInterval{200};
  std::function<bool()> betweenReads;
};

// Exit status 0, or 1 with a message on `err` (an unknown service, an unreadable folder).
int RunEventsCommand(const EventsQuery& query, std::ostream& out, std::ostream& err);

// One record line as text: "12.345 haptics preset name=LightImpact", control bytes escaped.
std::string FormatRecord(const std::string& service, const std::string& jsonLine);

}  // namespace App
