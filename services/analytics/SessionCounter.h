// Sessions: a session starts at launch and again after a pause of at least 60 s of real time.
// Smallest body until user properties are built: counts sessions and days of use in the store.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class SessionCounter {
 public:
  static constexpr const char* SESSION_COUNT_KEY = "OV_SessionCount";
  static constexpr const char* DAY_COUNT_KEY = "OV_DayCount";
  static constexpr const char* LAST_DAY_KEY = "OV_LastDay";
  static constexpr double NEW_SESSION_PAUSE_SECONDS = 60.0;

  static void DayCountCalculation();
  static void Start();
  static void OnApplicationPause(bool paused);
  static int SessionCount();
  static inline Engine::StaticEvent<> OnSessionCountChanged{};

 private:
  static inline Engine::StaticField<double> _pausedAt{-1.0};
};

}  // namespace Tarnwick::Ostravane::Production
