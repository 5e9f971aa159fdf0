/*
 * Holds the user properties reported to analytics, in one shared state that is filled from the
 * store on first access. A setter changes that state first and then sends the property as text
 * through the analytics facade; counts and ad estimates are also written to the store in between.
 * Changing an estimate sends the new total as well and raises an event with it. A separate call
 * sends the whole set again in one batch.
 */
#include "services/analytics/UserProperties.h"

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/FirebaseUserAnalytics.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/StoredNumber.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// With no store bound the fallback is returned, and since the state loads only once, a store bound
// later is not read for these values.
int StoredInt(const char* key, int fallback) {
  return Engine::Prefs::Bound() ? Engine::Prefs::GetInt(key, fallback) : fallback;
}

// With no store bound the write is dropped, while the value in memory still changes and is still
// sent.
void StoreInt(const char* key, int value) {
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(key, value);
}

// This is for reporting only: the store gets the shortest text instead, so small amounts are not
// rounded away between runs.
std::string SixDecimals(double value) { return Engine::NumberFormat::Fixed(value, 6); }

void Send(const char* property, const std::string& value) { OV_AnalyticsUtility::SetUserProperty(property, value); }

}  // namespace

// Every getter and setter reaches the state through here, so whichever runs first triggers the
// load and no separate start-up call is needed.
UserProperties::State& UserProperties::S() {
  auto& s = *_state;
  if (!s.loaded) {
    // Raised before the reads, so a call that comes back here while they run does not start them
    // again.
    s.loaded = true;
    s.pnPermission = StoredInt(PUSH_NOTIFICATION_PERMISSION, 0);
    // Defaults to 1, so an install with nothing stored counts as having an unchanged
    // configuration.
    s.configNotChanged = StoredInt(CONFIG_NOT_CHANGED, 1) != 0;
    s.countInt = StoredInt(SHOWED_INT_COUNT, 0);
    s.countRv = StoredInt(SHOWED_RV_COUNT, 0);
    s.countBanner = StoredInt(SHOWED_BANNER_COUNT, 0);
    // The limits are the ones SetEstimate clamps to, -0.001 to 10, so a value written there reads
    // back without repair. The text "0" and the number 0.0 must stay the same default.
    s.estInt = ReadStoredDouble(ESTLTV_INT, "0", 0.0, FirebaseUserAnalytics::STORED_LEAST,
                                FirebaseUserAnalytics::ESTIMATE_MOST);
    s.estRv = ReadStoredDouble(ESTLTV_RV, "0", 0.0, FirebaseUserAnalytics::STORED_LEAST,
                                FirebaseUserAnalytics::ESTIMATE_MOST);
    s.estBanner = ReadStoredDouble(ESTLTV_BANNER, "0", 0.0, FirebaseUserAnalytics::STORED_LEAST,
                                FirebaseUserAnalytics::ESTIMATE_MOST);
    s.undisclosedInt = StoredInt(UNDISCLOSED_INT_COUNT, 0);
    s.undisclosedRv = StoredInt(UNDISCLOSED_RV_COUNT, 0);
    s.undisclosedBanner = StoredInt(UNDISCLOSED_BANNER_COUNT, 0);
  }
  return s;
}

std::string UserProperties::OV_PNPermission() {
  const int v = S().pnPermission;
  // Any value other than 0 and 1, negative ones included, reads as "Allowed".
  return v == 0 ? "Not-Set" : v == 1 ? "Denied" : "Allowed";
}
std::string UserProperties::OV_Tracker() { return S().tracker; }
std::string UserProperties::OV_TrackerName() { return S().trackerName; }
std::string UserProperties::OV_ConfigApplied() { return S().configApplied; }
std::string UserProperties::OV_ConfigNotChanged() { return Engine::NumberFormat::Bool(S().configNotChanged); }
std::string UserProperties::OV_ConfigInCache() { return S().configInCache; }
std::string UserProperties::OV_UID() { return S().uid; }
std::string UserProperties::OV_count_INT() { return std::to_string(S().countInt); }
std::string UserProperties::OV_count_RV() { return std::to_string(S().countRv); }
std::string UserProperties::OV_count_Banner() { return std::to_string(S().countBanner); }
std::string UserProperties::OV_CGI() { return std::to_string(S().cgi); }
std::string UserProperties::OV_ConversionValue() { return std::to_string(S().conversionValue); }
std::string UserProperties::OV_estLTV_INT() { return SixDecimals(S().estInt); }
std::string UserProperties::OV_estLTV_RV() { return SixDecimals(S().estRv); }
std::string UserProperties::OV_estLTV_Banner() { return SixDecimals(S().estBanner); }
std::string UserProperties::OV_undisclosed_INT() { return std::to_string(S().undisclosedInt); }
std::string UserProperties::OV_undisclosed_RV() { return std::to_string(S().undisclosedRv); }
std::string UserProperties::OV_undisclosed_Banner() { return std::to_string(S().undisclosedBanner); }
int UserProperties::OV_BuildNumber() { return S().buildNumber; }
// Adds the unrounded estimates, so the total can differ from the sum of the three texts: three
// estimates of 0.0000004 each read "0.000000", while the total reads "0.000001". With each
// estimate held to 10, the total stays within 30, the highest rung FirebaseUserAnalytics reads
// back.
double UserProperties::OV_estLTV_ALL_DOUBLE() { return S().estInt + S().estRv + S().estBanner; }
std::string UserProperties::OV_estLTV_ALL() { return SixDecimals(OV_estLTV_ALL_DOUBLE()); }
std::string UserProperties::OV_undisclosed_ALL() {
  return std::to_string(S().undisclosedInt + S().undisclosedRv + S().undisclosedBanner);
}

void UserProperties::SetOV_PNPermission(int value) {
  S().pnPermission = value;
  Send("OV_PNPermission", OV_PNPermission());
}
void UserProperties::SetOV_Tracker(const std::string& value) {
  S().tracker = value;
  Send("OV_Tracker", value);
}
void UserProperties::SetOV_TrackerName(const std::string& value) {
  S().trackerName = value;
  Send("OV_TrackerName", value);
}
void UserProperties::SetOV_ConfigInCache(const std::string& value) {
  S().configInCache = value;
  Send("OV_ConfigInCache", value);
}
void UserProperties::SetOV_UID(const std::string& value) {
  S().uid = value;
  Send("OV_UID", value);
}
void UserProperties::SetOV_CGI(int value) {
  S().cgi = value;
  Send("OV_CGI", OV_CGI());
}
void UserProperties::SetOV_ConversionValue(int value) {
  S().conversionValue = value;
  Send("OV_ConversionValue", OV_ConversionValue());
}
void UserProperties::SetOV_BuildNumber(int value) {
  S().buildNumber = value;
  // Padded to four digits, so build 57 goes out as "0057", while the getter returns the plain
  // number.
  Send("OV_BuildNumber", Engine::NumberFormat::Pattern(value, "0000"));
}

void UserProperties::SetOV_ConfigApplied(const std::string& value) {
  auto& s = S();
  // Copied before the assignment below, which would otherwise leave nothing to compare with.
  const std::string previous = s.configApplied;
  s.configApplied = value;
  Send("OV_ConfigApplied", value);
  // The flag only ever goes from true to false here. Going from empty to "A" compares nothing, "A"
  // to "B" clears the flag, and a return to "A" does not set it again. As the cleared flag is
  // stored, it also holds for later runs.
  if (s.configNotChanged && !previous.empty()) {
    s.configNotChanged = previous == value;
    StoreInt(CONFIG_NOT_CHANGED, s.configNotChanged ? 1 : 0);
    Send(CONFIG_NOT_CHANGED, OV_ConfigNotChanged());
  }
}

// Shared by all the count setters: `member` picks the field, and `key` serves as both the store
// key and the property name, so renaming a key also renames what is reported.
void UserProperties::SetCount(int State::*member, const char* key, int value, bool undisclosed) {
  S().*member = value;
  StoreInt(key, value);
  Send(key, std::to_string(value));
  // The total is computed from the state, so it must follow the assignment above.
  if (undisclosed) Send("OV_undisclosed_ALL", OV_undisclosed_ALL());
}

void UserProperties::SetEstimate(double State::*member, const char* key, double value) {
  // Held to the range it is read back in, so an estimate at the ceiling is not repaired at every start.
  value = std::clamp(value, FirebaseUserAnalytics::STORED_LEAST, FirebaseUserAnalytics::ESTIMATE_MOST);
  // Assigned before the total is sent and raised, since both are summed from the state. Raising an
  // estimate of 9.9995 by 0.002 gives 10.0015, which is kept as 10.
  S().*member = value;
  if (Engine::Prefs::Bound()) Engine::Prefs::SetString(key, Engine::NumberFormat::Shortest(value));
  Send(key, SixDecimals(value));
  Send("OV_estLTV_ALL", OV_estLTV_ALL());
  // Raised last, so a handler that reads the getters finds the new estimate, already stored if a
  // store is bound. It is raised even when the value did not change.
  UserLTVChanged.Raise(OV_estLTV_ALL_DOUBLE());
}

void UserProperties::SetOV_count_INT(int v) { SetCount(&State::countInt, SHOWED_INT_COUNT, v, false); }
void UserProperties::SetOV_count_RV(int v) { SetCount(&State::countRv, SHOWED_RV_COUNT, v, false); }
void UserProperties::SetOV_count_Banner(int v) { SetCount(&State::countBanner, SHOWED_BANNER_COUNT, v, false); }
// Passing true also resends the undisclosed total, which the shown-ad counts above do not have.
void UserProperties::SetOV_undisclosed_INT(int v) { SetCount(&State::undisclosedInt, UNDISCLOSED_INT_COUNT, v, true); }
void UserProperties::SetOV_undisclosed_RV(int v) { SetCount(&State::undisclosedRv, UNDISCLOSED_RV_COUNT, v, true); }
void UserProperties::SetOV_undisclosed_Banner(int v) {
  SetCount(&State::undisclosedBanner, UNDISCLOSED_BANNER_COUNT, v, true);
}
void UserProperties::SetOV_estLTV_INT(double v) { SetEstimate(&State::estInt, ESTLTV_INT, v); }
void UserProperties::SetOV_estLTV_RV(double v) { SetEstimate(&State::estRv, ESTLTV_RV, v); }
void UserProperties::SetOV_estLTV_Banner(double v) { SetEstimate(&State::estBanner, ESTLTV_BANNER, v); }

// The increases go through the setters, so each one also stores and sends the new value. A
// negative amount lowers a count; nothing here stops it at zero.
void UserProperties::Increase_OV_count_INT(int a) { SetOV_count_INT(S().countInt + a); }
void UserProperties::Increase_OV_count_RV(int a) { SetOV_count_RV(S().countRv + a); }
void UserProperties::Increase_OV_count_Banner(int a) { SetOV_count_Banner(S().countBanner + a); }
void UserProperties::Increase_OV_undisclosed_INT(int a) { SetOV_undisclosed_INT(S().undisclosedInt + a); }
void UserProperties::Increase_OV_undisclosed_RV(int a) { SetOV_undisclosed_RV(S().undisclosedRv + a); }
void UserProperties::Increase_OV_undisclosed_Banner(int a) { SetOV_undisclosed_Banner(S().undisclosedBanner + a); }
void UserProperties::Increase_OV_estLTV_INT(double a) {
  // Besides negative amounts, this refuses NaN, for which the comparison is false; a NaN would
  // otherwise get past the clamp and spoil the total. Zero passes and sends the current values
  // again.
  if (a >= 0) SetOV_estLTV_INT(S().estInt + a);
}
void UserProperties::Increase_OV_estLTV_RV(double a) {
  if (a >= 0) SetOV_estLTV_RV(S().estRv + a);
}
void UserProperties::Increase_OV_estLTV_Banner(double a) {
  if (a >= 0) SetOV_estLTV_Banner(S().estBanner + a);
}

// Reads the state without changing it, writes no count or estimate and does not raise
// UserLTVChanged.
void UserProperties::ForceSetAllAgain() {
  // The two non-text members go as the texts their setters send: the total with six decimals,
  // the build number with four digits.
  OV_AnalyticsUtility::SetUserProperties({
      {"OV_PNPermission", OV_PNPermission()},
      {"OV_Tracker", OV_Tracker()},
      {"OV_TrackerName", OV_TrackerName()},
      {"OV_ConfigApplied", OV_ConfigApplied()},
      {"OV_ConfigNotChanged", OV_ConfigNotChanged()},
      {"OV_ConfigInCache", OV_ConfigInCache()},
      {"OV_UID", OV_UID()},
      {"OV_count_INT", OV_count_INT()},
      {"OV_count_RV", OV_count_RV()},
      {"OV_count_Banner", OV_count_Banner()},
      {"OV_CGI", OV_CGI()},
      {"OV_ConversionValue", OV_ConversionValue()},
      {"OV_estLTV_INT", OV_estLTV_INT()},
      {"OV_estLTV_RV", OV_estLTV_RV()},
      {"OV_estLTV_Banner", OV_estLTV_Banner()},
      {"OV_undisclosed_INT", OV_undisclosed_INT()},
      {"OV_undisclosed_RV", OV_undisclosed_RV()},
      {"OV_undisclosed_Banner", OV_undisclosed_Banner()},
      {"OV_BuildNumber", Engine::NumberFormat::Pattern(OV_BuildNumber(), "0000")},
      {"OV_estLTV_ALL", OV_estLTV_ALL()},
      {"OV_estLTV_ALL_DOUBLE", OV_estLTV_ALL()},
      {"OV_undisclosed_ALL", OV_undisclosed_ALL()},
  });
}

}  // namespace Tarnwick::Ostravane::Production
