// Sessions: a session starts at launch and again after a pause of at least 60 s of real time.
// Smallest body until user properties are built: counts sessions in the store; the day count
// is not kept yet.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class SessionCounter {
 public:
  static constexpr const char* SESSION_COUNT_KEY = "AppSessionCount";
  static constexpr double NEW_SESSION_PAUSE_SECONDS = 60.0;

  static void DayCountCalculation();
  static void Start();
  static void OnApplicationPause(bool paused);
  static int SessionCount();
  static inline Engine::StaticEvent<> OnSessionCountChanged{};

 private:
  static void NewSession();
  static inline Engine::StaticField<bool> _started{false};
  static inline Engine::StaticField<double> _pausedAt{-1.0};
};

}  // namespace Tarnwick::Ostravane::Production
