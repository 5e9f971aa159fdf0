/*
 * Computes the service layer's UTC time as a base date plus the seconds a counter has advanced
 * since that base was taken. The first unpinned read takes the base, from the settings or the wall
 * clock, and later reads only add to it. A pinned time bypasses both. Dates also go to and from
 * two text forms here, and both parsers end in the same field check.
 */
#include "services/analytics/ServiceClock.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"

namespace Tarnwick::Ostravane::Production {

namespace {

using Clock = std::chrono::system_clock;

// Both values must be taken at the same moment and from the same counter, or the next read jumps
// by the difference.
struct ClockBase {
  bool known = false;
  Clock::time_point utc{};   // the date at `realtime`
  double realtime = 0;
};

Engine::StaticField<std::optional<Clock::time_point>> fixedNow{};
Engine::StaticField<ClockBase> base{};
Engine::StaticField<std::function<double()>> wallSeconds{};

double Realtime() {
  if (*wallSeconds) return (*wallSeconds)();
  auto* world = Engine::World::CurrentOrNull();
  return world ? world->TimeData().realtime : 0.0;
}

Clock::time_point StartUtc() {
  const std::string text = Sdk::Adapters::Current().Settings().Text("clock.startUtc", "");
  if (auto parsed = ServiceClock::ParseIsoUtc(text)) return *parsed;
  // An empty setting also fails to parse, but it is a valid choice, so only other text is logged.
  if (!text.empty())
    Engine::Log::Error("services.json: clock.startUtc: \"" + text +
                       "\" is not a UTC time such as 2026-01-31T23:59:30Z; the service clock starts at the wall clock");
  return Clock::now();
}

std::optional<Clock::time_point> FromFields(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // Checked by hand because adding durations would carry over: 25:00 would become 01:00 of the
  // next day. Dates such as 30 February are refused by `ok()` below.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace

Clock::time_point ServiceClock::UtcNow() {
  // A pinned read returns before the base is taken, so pinning does not start the running clock.
  if (*fixedNow) return **fixedNow;
  if (!base->known) *base = {true, StartUtc(), Realtime()};
  // To the microsecond: the simulated clock sums frame steps in floating point, and 40 s of
  // them must not read as 39.999999 s.
  const auto elapsed = std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(Realtime() - base->realtime));
  return base->utc + std::chrono::duration_cast<Clock::duration>(elapsed);
}

void ServiceClock::SetForTests(std::optional<Clock::time_point> fixed) { *fixedNow = fixed; }

void ServiceClock::FollowWallClock(std::function<double()> steadySeconds) {
  // A date already given stays where it was; the next ones run on from it.
  if (base->known) *base = {true, UtcNow(), steadySeconds ? steadySeconds() : 0.0};
  *wallSeconds = std::move(steadySeconds);
}

std::optional<Clock::time_point> ServiceClock::ParseIsoUtc(const std::string& text) {
  int y, mo, d, h, mi, s, used = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return std::nullopt;
  // sscanf returns 6 even when the Z is missing, but `used` then stays 0. The length of 20 refuses
  // one-digit fields, which %2d would accept.
  if (used != static_cast<int>(text.size()) || text.size() != 20) return std::nullopt;
  return FromFields(y, mo, d, h, mi, s);
}

std::string ServiceClock::FormatSessionDate(Clock::time_point t) {
  using namespace std::chrono;
  // Flooring, unlike truncation, keeps the time of day non-negative for instants before 1970.
  const auto day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(t - day)};
  char out[32];
  std::snprintf(out, sizeof out, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return out;
}

std::optional<Clock::time_point> ServiceClock::ParseSessionDate(const std::string& text) {
  int mo, d, y, h, mi, s, used = 0;
  if (text.size() != 19) return std::nullopt;
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &s, &used) != 6) return std::nullopt;
  // A space in the format matches any run of whitespace, even none, so the separators are checked
  // by position; the length test above makes those indexes valid.
  if (used != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ') return std::nullopt;
  return FromFields(y, mo, d, h, mi, s);
}

}  // namespace Tarnwick::Ostravane::Production
