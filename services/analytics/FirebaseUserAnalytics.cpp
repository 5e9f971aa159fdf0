#include "services/analytics/FirebaseUserAnalytics.h"

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/StoredNumber.h"
#include "services/hub/Ostravane.h"

namespace Tarnwick::Ostravane::Production {

double FirebaseUserAnalytics::Round3(double value) {
  // The scaled value is first taken to its nearest whole thousandth-of-a-thousandth so 0.0125's
  // binary neighbour (0.01249999...) still counts as the tie it was written as.
  const double scaled = std::round(value * 1e6) / 1e3;
  // Ties go to the even neighbour in the default rounding mode: 0.0125 scales to 12.5 and gives
  // 0.012.
  return std::nearbyint(scaled) / 1000.0;
}

double FirebaseUserAnalytics::StepAt(double value) {
  if (value < _0_001_TILL) return 0.001;
  if (value < _0_002_TILL) return 0.002;
  if (value < _0_005_TILL) return 0.005;
  return 0.01;
}

double FirebaseUserAnalytics::ProcessDouble(double value) {
  double r = Round3(value);
  if (r <= _0_001_TILL) return r;
  // r has three decimals already: its thousandths are read to the nearest integer. Truncating
  // the binary product instead (1.001 * 1000 = 1000.9999999999999) would take the digit before
  // and leave the value off the ladder (1.001 kept, not snapped to 1.0).
  const long long thousandths = static_cast<long long>(std::llround(r * 1000.0));
  const int d = static_cast<int>(thousandths % 10);
  if (r <= _0_002_TILL) {
    if (d % 2 == 1) r -= 0.001;
  } else if (r <= _0_005_TILL) {
    // Rounds down to a last digit of 0 or 5: 8 loses 3, and 3 loses 3.
    if (d != 0 && d != 5) r -= (d >= 6 ? d - 5 : d) * 0.001;
  } else {
    r -= d * 0.001;
  }
  return Round3(r);
}

double FirebaseUserAnalytics::LastSentEstLTV() {
  if (!*_loaded) {
    *_loaded = true;
    *_lastSent = Round3(ReadStoredDouble(LASTSENTESTLTV, "-0.001", -0.001, STORED_LEAST, LAST_SENT_MOST));
  }
  return *_lastSent;
}

void FirebaseUserAnalytics::Emit(double rung) {
  const std::string text = Engine::NumberFormat::Fixed(rung, 3);
  std::string name = std::string(EVENT_PREFIX) + text;
  for (char& c : name)
    if (c == '.') c = 'f';
  Ostravane::AnalyticManager().SendEvent(name, std::vector<AnalyticPlatform>{AnalyticPlatform::Firebase});
  *_lastSent = rung;
  // Stored with each rung, so a save from elsewhere mid-climb never holds an older rung.
  if (Engine::Prefs::Bound()) Engine::Prefs::SetString(LASTSENTESTLTV, text);
}

void FirebaseUserAnalytics::SendEstLTVUpdatedEvents(double estLTV) {
  const double target = ProcessDouble(estLTV);
  const double last = LastSentEstLTV();
  double next = Round3(last + StepAt(last));
  bool climbed = false;
  while (next <= target) {
    Emit(next);
    climbed = true;
    next = Round3(next + StepAt(next));
  }
  // One flush for the whole climb: a flush per rung made a climb of a few hundred rungs a stall.
  if (climbed && Engine::Prefs::Bound()) Engine::Prefs::Save();
}

}  // namespace Tarnwick::Ostravane::Production
