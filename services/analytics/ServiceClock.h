// The one UTC clock of the service layer. Session and day counting read it, so a test can pin
// it. Its dates run from a base the settings give ("clock.startUtc", "yyyy-MM-ddTHH:mm:ssZ";
// empty: the wall clock when the clock was first read): in a headless run with the simulated
// time of the frames, in the window with a steady wall clock, since a minimised window runs no
// frames and a player away for a minute must still come back to a new session.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Tarnwick::Ostravane::Production {

class ServiceClock {
 public:
  static std::chrono::system_clock::time_point UtcNow();
  static void SetForTests(std::optional<std::chrono::system_clock::time_point> fixed);
  // From now on the dates advance with `steadySeconds` (seconds of a steady clock) instead of
  // the frames' time. Lasts until the next world.
  static void FollowWallClock(std::function<double()> steadySeconds);

  // "2026-01-31T23:59:30Z" -> that instant; nullopt for any other text.
  static std::optional<std::chrono::system_clock::time_point> ParseIsoUtc(const std::string& text);
  // The invariant "MM/dd/yyyy HH:mm:ss" form of a UTC instant, and back (nullopt when it is not
  // exactly that form or names no real date).
  static std::string FormatSessionDate(std::chrono::system_clock::time_point t);
  static std::optional<std::chrono::system_clock::time_point> ParseSessionDate(const std::string& text);
};

}  // namespace Tarnwick::Ostravane::Production
