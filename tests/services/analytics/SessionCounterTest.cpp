// Sessions and days of use on a clock the test sets: the 60-second pause rule and day counting
// in UTC calendar days across months and years.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/ServiceClock.h"
#include "services/analytics/SessionCounter.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production {
namespace {

using namespace std::chrono;

// Sets the service clock by hand and checks what sessions, days and dates make of it. This helper
// turns a month/day/year text into a time point; the text must parse, as the result is
// dereferenced unchecked. The session and day tests build a new world for each case, so counts
// start afresh. The last test leaves the clock to the settings and advances it by running frames.
system_clock::time_point At(const std::string& sessionDate) { return *ServiceClock::ParseSessionDate(sessionDate); }

TEST(SessionCounter, APauseStartsANewSessionFromSixtySecondsOn) {
  // The values sit on both sides of the limit: 59 seconds keeps the session, 60 already starts a
  // new one.
  for (int seconds : {59, 60, 61}) {
    SCOPED_TRACE(seconds);
    Game::Testing::GameTestWorld world;
    ServiceClock::SetForTests(At("03/10/2026 12:00:00"));
    int changes = 0;
    // Subscribed before Start, so the first session counts as a change too and the changes equal
    // the session count.
    SessionCounter::OnSessionCountChanged.Subscribe([&] { ++changes; });
    SessionCounter::Start();
    SessionCounter::OnApplicationPause(true);
    // The clock moves while the application is paused; the length of the pause is known when it
    // resumes.
    ServiceClock::SetForTests(At("03/10/2026 12:00:00") + std::chrono::seconds(seconds));
    SessionCounter::OnApplicationPause(false);
    const int expected = seconds >= 60 ? 2 : 1;
    EXPECT_EQ(SessionCounter::SessionCount(), expected);
    EXPECT_EQ(changes, expected);
  }
}

TEST(SessionCounter, DaysAreCountedOncePerUtcCalendarDayAcrossMonthsAndYears) {
  const struct {
    const char* stored;  // nullptr: first launch
    // The rows show that the calendar date matters and not the hours between: 23 hours across New
    // Year add a day, while 23 hours within one date add none. A gap of two years still adds a
    // single day, because days of use are counted. An unreadable stored date behaves like a first
    // launch.
    const char* now;
    int days;
    // A second launch on the same date leaves the stored date alone, so the 00:00:00 of the third
    // row stays.
    const char* storedAfter;
  } cases[] = {
      {nullptr, "01/31/2026 23:59:59", 0, "01/31/2026 23:59:59"},
      {"01/31/2026 23:59:59", "02/01/2026 00:00:00", 1, "02/01/2026 00:00:00"},
      {"02/01/2026 00:00:00", "02/01/2026 23:00:00", 0, "02/01/2026 00:00:00"},
      {"12/31/2025 08:00:00", "01/01/2026 07:00:00", 1, "01/01/2026 07:00:00"},
      {"02/28/2024 10:00:00", "03/10/2026 10:00:00", 1, "03/10/2026 10:00:00"},
      {"yesterday", "03/10/2026 10:00:00", 0, "03/10/2026 10:00:00"},
      {"02/30/2026 10:00:00", "03/10/2026 10:00:00", 0, "03/10/2026 10:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "first launch");
    Game::Testing::GameTestWorld world;
    // A first launch is shown by leaving the key unset.
    if (c.stored) Engine::Prefs::SetString(SessionCounter::LAST_SESSION_DATE_KEY, c.stored);
    ServiceClock::SetForTests(At(c.now));
    SessionCounter::DayCountCalculation();
    EXPECT_EQ(SessionCounter::ConsecutiveDayCount(), c.days);
    EXPECT_EQ(SessionCounter::LastSessionDate(), c.storedAfter);
  }
}

TEST(ServiceClock, AHeadlessDateStartsAtTheSettingsBaseAndAdvancesWithSimulatedTime) {
  Game::Testing::GameTestWorld world;
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  // Thirty seconds before midnight at the end of a month, so the run below crosses both a day and
  // a month.
  loaded.settings["clock"]["startUtc"] = "2026-01-31T23:59:30Z";
  Sdk::Adapters::Configure(world.World(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  world.World().RunFrame();
  EXPECT_EQ(ServiceClock::FormatSessionDate(ServiceClock::UtcNow()), "01/31/2026 23:59:30");
  // 2400 frames at 60 a second make 40 seconds: 23:59:30 becomes 00:00:10 on the next day.
  for (int i = 0; i < 60 * 40; ++i) world.World().RunFrame();
  EXPECT_EQ(ServiceClock::FormatSessionDate(ServiceClock::UtcNow()), "02/01/2026 00:00:10") << "40 simulated seconds on";
  SessionCounter::DayCountCalculation();
  EXPECT_EQ(SessionCounter::LastSessionDate(), "02/01/2026 00:00:10");

  Engine::ScopedLogCapture log;
  world.Relaunch();
  // Changed after the relaunch, so that the new run is configured with a base that does not parse.
  loaded.settings["clock"]["startUtc"] = "tomorrow";
  Sdk::Adapters::Configure(world.World(), std::nullopt, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  // The two clock readings are taken one after the other, so they are compared with a minute's
  // tolerance.
  EXPECT_LT(std::chrono::abs(ServiceClock::UtcNow() - system_clock::now()), std::chrono::minutes(1))
      << "an unreadable base gives the wall clock";
  EXPECT_TRUE(log.Sink().Contains("clock.startUtc", Engine::LogSeverity::Error));
  // Among these are a day that does not exist, a space in place of the T, and a missing Z.
  for (const char* bad : {"2026-02-30T00:00:00Z", "2026-01-31 23:59:30", "2026-01-31T23:59:30", ""})
    EXPECT_FALSE(ServiceClock::ParseIsoUtc(bad)) << bad;
  // The session format is as strict: no one-digit month, no hour 24, no trailing blank.
  for (const char* bad : {"1/31/2026 23:59:30", "01/31/2026 24:00:00", "01/31/2026 23:59:30 "})
    EXPECT_FALSE(ServiceClock::ParseSessionDate(bad)) << bad;
}

}  // namespace
}  // namespace Tarnwick::Ostravane::Production
