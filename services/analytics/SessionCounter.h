// Sessions and days of use. A session starts at launch and again when the application comes back
// from a pause of at least 60 s; every new session is announced (the hub refreshes the remote
// configuration on it). Days are UTC calendar days on which a session began, consecutive or not.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class SessionCounter {
 public:
  static constexpr const char* SESSION_COUNT_KEY = "AppSessionCount";
  static constexpr const char* LAST_SESSION_DATE_KEY = "LastSessionDate";
  static constexpr const char* CONSECUTIVE_DAY_COUNT_KEY = "ConsecutiveDayCount";
  static constexpr double NEW_SESSION_PAUSE_SECONDS = 60.0;

  static void DayCountCalculation();
  static void Start();
  static void OnApplicationPause(bool paused);
  static int SessionCount();
  static std::string LastSessionDate();
  static int ConsecutiveDayCount();
  static inline Engine::StaticEvent<> OnSessionCountChanged{};

 private:
  static void NewSession();
  static inline Engine::StaticField<bool> _started{false};
  static inline Engine::StaticField<std::optional<std::chrono::system_clock::time_point>> _pauseTime{};
};

}  // namespace Tarnwick::Ostravane::Production
