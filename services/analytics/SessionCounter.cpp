#include "services/analytics/SessionCounter.h"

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

void SessionCounter::DayCountCalculation() { BootTrace::Step("SessionCounter.DayCountCalculation"); }

void SessionCounter::NewSession() {
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(SESSION_COUNT_KEY, SessionCount() + 1);
  DayCountCalculation();
  OnSessionCountChanged.Raise();
}

void SessionCounter::Start() {
  BootTrace::Step("SessionCounter.Start");
  *_started = true;
  NewSession();
}

void SessionCounter::OnApplicationPause(bool paused) {
  if (paused) {
    *_pausedAt = RealNow();
    return;
  }
  if (!*_started || *_pausedAt < 0) return;
  const double away = RealNow() - *_pausedAt;
  *_pausedAt = -1.0;
  if (away >= NEW_SESSION_PAUSE_SECONDS) NewSession();
}

}  // namespace Tarnwick::Ostravane::Production
