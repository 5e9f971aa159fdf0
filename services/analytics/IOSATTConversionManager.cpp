/*
 * Stores the install time once, as UTC text, and answers from it whether less than 24 hours have
 * passed. The date goes through FormatDate on its way into the preferences and through ParseDate
 * on its way out, so both must keep the same layout. Without bound preferences nothing is written
 * and the answer is false.
 */
#include "services/analytics/IOSATTConversionManager.h"

#include <cstdio>
#include <ctime>

#include "engine/prefs/Prefs.h"
#include "services/analytics/ServiceClock.h"

namespace Tarnwick::Ostravane::Production {

std::string IOSATTConversionManager::FormatDate(std::chrono::system_clock::time_point utc) {
  const std::time_t t = std::chrono::system_clock::to_time_t(utc);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
  return text;
}

std::optional<std::chrono::system_clock::time_point> IOSATTConversionManager::ParseDate(const std::string& text) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n is not counted among the 6 and gives the number of characters read, so anything after the
  // seconds makes it differ from the length and the text is refused.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour, &minute, &second, &used) != 6 ||
      used != static_cast<int>(text.size()))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || year < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The range check lets day 31 through for every month: 02/30/2026 passes it and is refused here.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

void IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution() {
  // A date already stored is kept, so calling this on each launch does not restart the first day.
  if (!Engine::Prefs::Bound() || Engine::Prefs::HasKey(INSTALL_DATE_KEY)) return;
  Engine::Prefs::SetString(INSTALL_DATE_KEY, FormatDate(ServiceClock::UtcNow()));
}

bool IOSATTConversionManager::IsInFirstDay() {
  if (!Engine::Prefs::Bound()) return false;
  // A stored number of 0 or more ends the first day early; -1 stands for none stored.
  if (Engine::Prefs::GetInt(STOP_CHECKING_DATE_KEY, -1) >= 0) return false;
  if (!Engine::Prefs::HasKey(INSTALL_DATE_KEY)) return false;
  const auto installed = ParseDate(Engine::Prefs::GetString(INSTALL_DATE_KEY, ""));
  if (!installed) return false;
  // Installed at 10:00:00, the answer turns false at exactly 10:00:00 on the next day.
  return ServiceClock::UtcNow() - *installed < std::chrono::hours(24);
}

}  // namespace Tarnwick::Ostravane::Production
