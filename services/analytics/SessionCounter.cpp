#include "services/analytics/SessionCounter.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

namespace {

double RealNow() {
  auto* world = Engine::World::CurrentOrNull();
  return world ? world->TimeData().realtime : 0.0;
}

}  // namespace

int SessionCounter::SessionCount() { return Engine::Prefs::Bound() ? Engine::Prefs::GetInt(SESSION_COUNT_KEY, 0) : 0; }

void SessionCounter::DayCountCalculation() {
  BootTrace::Step("SessionCounter.DayCountCalculation");
  if (!Engine::Prefs::Bound()) return;
  const int today = static_cast<int>(
      std::chrono::duration_cast<std::chrono::days>(std::chrono::system_clock::now().time_since_epoch()).count());
  if (Engine::Prefs::GetInt(LAST_DAY_KEY, 0) == today) return;
  Engine::Prefs::SetInt(LAST_DAY_KEY, today);
  Engine::Prefs::SetInt(DAY_COUNT_KEY, Engine::Prefs::GetInt(DAY_COUNT_KEY, 0) + 1);
}

void SessionCounter::Start() {
  BootTrace::Step("SessionCounter.Start");
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(SESSION_COUNT_KEY, SessionCount() + 1);
  OnSessionCountChanged.Raise();
}

void SessionCounter::OnApplicationPause(bool paused) {
  if (paused) {
    *_pausedAt = RealNow();
    return;
  }
  if (*_pausedAt < 0) return;
  const double away = RealNow() - *_pausedAt;
  *_pausedAt = -1.0;
  if (away >= NEW_SESSION_PAUSE_SECONDS) Start();
}

}  // namespace Tarnwick::Ostravane::Production
