// A process that dies of a fatal signal or std::terminate leaves one report and still ends the way
// it would have; the next start reads the report with its frames named and records it once.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/FatalErrorReport.h"
#include "engine/core/World.h"
#include "sdk/crashreports/PendingFatalReports.h"
#include "sdk/crashreports/RecordingCrashReports.h"

// Named in the reports' frames: outside any anonymous namespace and never inlined.
[[gnu::noinline]] void DieOfTheNamedCause(int cause) {
  switch (cause) {
    case 0: {
      volatile int* nowhere = nullptr;
      *nowhere = 1;  // a real fault, not a raised one
      break;
    }
    case 1: ::raise(SIGBUS); break;
    case 2: ::raise(SIGFPE); break;
    case 3: ::raise(SIGILL); break;
    case 4: std::abort();
    case 5:
      try {
        throw std::logic_error("nobody caught this");
      } catch (...) {
        std::terminate();
      }
  }
  std::_Exit(0);
}

namespace {

std::filesystem::path Fresh(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kf-fatal-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FatalErrorReport, EachFatalCauseLeavesOneReportAndEndsAsWithoutTheHandler) {
  const struct {
    int cause, signal;
    const char* reason;
    const char* stderrText;
  } cases[] = {{0, SIGSEGV, "SIGSEGV", ""},
               {1, SIGBUS, "SIGBUS", ""},
               {2, SIGFPE, "SIGFPE", ""},
               {3, SIGILL, "SIGILL", ""},
               {4, SIGABRT, "SIGABRT", ""},
               // The runtime's own words on stderr still come, after the report.
               {5, SIGABRT, "terminate: std::logic_error: nobody caught this", "terminate called after throwing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto folder = Fresh(std::to_string(c.cause));
    EXPECT_EXIT(
        {
          if (!Engine::InstallFatalErrorReport(folder, nullptr)) std::_Exit(3);
          DieOfTheNamedCause(c.cause);
        },
        testing::KilledBySignal(c.signal), c.stderrText);
    const auto reports = Sdk::CrashReports::PendingFatalReportFiles(folder);
    ASSERT_EQ(reports.size(), 1u);
    Sdk::CrashReports::FatalReport report;
    ASSERT_TRUE(Sdk::CrashReports::ReadFatalReport(Read(reports[0]), report));
    EXPECT_EQ(report.reason, c.reason);
    EXPECT_EQ(report.signal, c.signal);
    EXPECT_GT(report.time, 1'600'000'000);
    std::string frames;
    for (const auto& f : report.backtrace) frames += f + "\n";
    EXPECT_NE(frames.find("DieOfTheNamedCause(int) at FatalErrorReportTest.cpp"), std::string::npos) << frames;
    std::filesystem::remove_all(folder);
  }
}

TEST(FatalErrorReport, TheNextStartRecordsEachReportOnceAndRemovesIt) {
  Engine::World world;
  const auto dataDir = Fresh("next-start");
  const auto folder = Engine::FatalErrorReportFolder(dataDir);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "fatal-100-1.txt") << "reason SIGSEGV\nsignal 11\ntime 100\nframe 0x10 0x0 ?\n";
  std::ofstream(folder / "fatal-200-1.txt.part") << "reason SIGBUS\n";  // still being written: not a report yet
  std::ofstream(folder / "fatal-300-1.txt") << "not a report\n";
  {
    Sdk::CrashReports::RecordingCrashReports adapter({world, dataDir, nullptr});
    adapter.Flush();
  }
  Sdk::CrashReports::RecordingCrashReports again({world, dataDir, nullptr});
  again.Flush();
  const std::string record = Read(dataDir / "services" / "crashreports.jsonl");
  EXPECT_NE(record.find(R"("call": "fatal_report", "reason": "SIGSEGV", "signal": 11, "time": 100, "backtrace": ["0x10"])"),
            std::string::npos)
      << record;
  EXPECT_NE(record.find(R"("call": "fatal_report_unreadable", "file": "fatal-300-1.txt")"), std::string::npos) << record;
  std::size_t seen = 0;
  for (auto at = record.find("\"fatal_report\""); at != std::string::npos; at = record.find("\"fatal_report\"", at + 1))
    ++seen;
  EXPECT_EQ(seen, 1u) << "the second start found the report again";
  EXPECT_FALSE(std::filesystem::exists(folder / "fatal-100-1.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "fatal-200-1.txt.part"));
  std::filesystem::remove_all(dataDir);
}

}  // namespace
