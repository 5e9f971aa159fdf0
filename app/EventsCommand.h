// `ketterfall events`: prints what the game told each outside service, one readable line per
// recorded call, newest last; --follow keeps printing as a running game adds lines.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace App {

struct EventsQuery {
  std::filesystem::path dataDir;
  std::optional<std::string> service;  // e.g. "haptics"; all services when empty
  std::optional<std::string> grep;     // keep lines containing this text
  bool follow = false;
};

// Exit status 0, or 1 with a message on `err` (an unknown service, an unreadable folder).
int RunEventsCommand(const EventsQuery& query, std::ostream& out, std::ostream& err);

// One record line as text: "12.345 haptics preset name=LightImpact".
std::string FormatRecord(const std::string& service, const std::string& jsonLine);

}  // namespace App
