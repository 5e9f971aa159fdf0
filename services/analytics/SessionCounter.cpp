/*
 * Counts sessions and days of use in the preferences. Start and a return from a long enough pause
 * both lead to NewSession, which raises the session count, updates the day count and then
 * announces the change. Without bound preferences the counts read as 0 and nothing is stored, but
 * the announcement is still made.
 */
#include "services/analytics/SessionCounter.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/ServiceClock.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

namespace {

bool Bound() { return Engine::Prefs::Bound() != nullptr; }

void SetLastSessionDateToNow() {
  if (Bound()) Engine::Prefs::SetString(SessionCounter::LAST_SESSION_DATE_KEY, ServiceClock::FormatSessionDate(ServiceClock::UtcNow()));
}

}  // namespace

int SessionCounter::SessionCount() { return Bound() ? Engine::Prefs::GetInt(SESSION_COUNT_KEY, 0) : 0; }
std::string SessionCounter::LastSessionDate() {
  return Bound() ? Engine::Prefs::GetString(LAST_SESSION_DATE_KEY, "None") : "None";
}
int SessionCounter::ConsecutiveDayCount() { return Bound() ? Engine::Prefs::GetInt(CONSECUTIVE_DAY_COUNT_KEY, 0) : 0; }

void SessionCounter::DayCountCalculation() {
  BootTrace::Step("SessionCounter.DayCountCalculation");
  if (!Bound()) return;
  // On the very first session today's date is stored, so the comparison below finds the same day
  // and the count stays at 0.
  if (LastSessionDate() == "None") SetLastSessionDateToNow();
  const std::string stored = LastSessionDate();
  const auto last = ServiceClock::ParseSessionDate(stored);
  if (!last) {
    Engine::Log::Warning("String '" + stored + "' was not recognized as a valid DateTime.");
    // An unreadable date is replaced so the next session can compare again; the day count is left
    // alone.
    SetLastSessionDateToNow();
    return;
  }
  const auto storedDay = std::chrono::floor<std::chrono::days>(*last);
  const auto today = std::chrono::floor<std::chrono::days>(ServiceClock::UtcNow());
  // Compares calendar days, not hours: from 23:59 to 00:01 counts as a new day. A gap of five days
  // also adds just 1, and a clock set back adds nothing.
  if (today > storedDay) {
    Engine::Prefs::SetInt(CONSECUTIVE_DAY_COUNT_KEY, ConsecutiveDayCount() + 1);
    SetLastSessionDateToNow();
  }
}

void SessionCounter::NewSession() {
  if (Bound()) Engine::Prefs::SetInt(SESSION_COUNT_KEY, SessionCount() + 1);
  DayCountCalculation();
  // Comes last, so handlers already read the new counts.
  OnSessionCountChanged.Raise();
}

void SessionCounter::Start() {
  BootTrace::Step("SessionCounter.Start");
  *_started = true;
  NewSession();
}

void SessionCounter::OnApplicationPause(bool paused) {
  if (paused) {
    *_pauseTime = ServiceClock::UtcNow();
    return;
  }
  // A resume before Start, or with no pause recorded, does not open a session.
  if (!*_started || !*_pauseTime) return;
  const std::chrono::duration<double> away = ServiceClock::UtcNow() - **_pauseTime;
  // Exactly 60 s away is enough; 59.9 s continues the old session.
  if (away.count() >= NEW_SESSION_PAUSE_SECONDS) NewSession();
}

}  // namespace Tarnwick::Ostravane::Production
