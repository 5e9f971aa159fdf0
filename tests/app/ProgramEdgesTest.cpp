// The program at its edges: a save that fails is a failed run, output never lands on the store,
// store values are literal, a scripted tap that finds nothing fails, and long runs are not cut
// short by the default watchdog.
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tests start the real program as a child process on a data folder of their own and judge it
// by exit status, error output and the files it leaves. Status 2 stands for a command line refused
// before anything runs, status 1 for a run that failed. Where saving matters, the report is
// compared with a store dump made by a second process, so it is held against what really reached
// the disk. The constant is how long the hundred-level test waits for its run.
constexpr auto LONG_RUN = std::chrono::seconds(480);

class ProgramEdges : public ProgramDataFolderTest {
 protected:
  ProgramEdges() : ProgramDataFolderTest("edges") {}
  // Parsing is told not to throw, so broken output gives a discarded value that the caller's
  // checks then report.
  json Dump() {
    const ProgramResult dump = Run({"store", "dump"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return json::parse(dump.out, nullptr, false);
  }
};

// A missing or broken file also gives a discarded value instead of an exception, which callers
// test for before they read fields.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

// The report's final state against a `store dump` of the folder.
void ExpectReportMatchesStore(const json& report, const json& dump) {
  // These checks leave only this helper when they fail; the test that called it goes on.
  ASSERT_TRUE(report.is_object());
  ASSERT_TRUE(dump.is_array()) << dump;
  // A key missing from the dump counts as 0, so a store that never saved a level matches a report
  // that says 0.
  int completed = 0, money = 0;
  for (const auto& entry : dump) {
    if (entry["key"] == "CompletedLevelCount") completed = entry["value"].get<int>();
    if (entry["key"] == "vesk_inventory") {
      // The inventory is JSON text inside a JSON string, so it takes a second parse to reach the
      // money record of the account.
      const json record = json::parse(entry["value"].get<std::string>());
      for (const auto& inventory : record["inventories"])
        if (inventory["id"] == "account")
          for (const auto& item : inventory["records"])
            if (item["id"] == "money") money = item["quantity"].get<int>();
    }
  }
  EXPECT_EQ(report["final"]["completedLevelCount"], completed);
  EXPECT_EQ(report["final"]["money"], money);
}

TEST_F(ProgramEdges, RefusesEachOutputPathItCannotOrMustNotWriteBeforeAnythingRuns) {
  // This creates the store, so there is a real file to protect and to compare afterwards.
  ASSERT_EQ(Run({"store", "set", "keep", "int", "5"}).status, 0);
  fs::create_directories(folder / "a-folder");
  fs::create_symlink(data / "prefs.db", folder / "link-to-store");
  // A link can be made to a target that does not exist. Such a path has to be refused as well,
  // since writing through it would create the store's log file.
  fs::create_symlink(data / "prefs.db-wal", folder / "link-to-absent-log");
  // SQLite keeps the -wal and -shm files beside its database, so overwriting them can harm the
  // store as much as overwriting prefs.db.
  const std::string store = (data / "prefs.db").string();
  const struct {
    std::string option, path;
  } cases[] = {
      {"--report", store},
      {"--screenshot", store},
      {"--report", (data / "prefs.db-wal").string()},
      {"--report", (data / "prefs.db-shm").string()},
      {"--report", (data / "services" / ".." / "prefs.db").string()},
      {"--report", (folder / "link-to-store").string()},
      {"--screenshot", (folder / "link-to-absent-log").string()},
      {"--report", (folder / "a-folder").string()},
      {"--report", (folder / "missing" / "r.json").string()},
      {"--report", "/proc/kf-report.json"},  // a folder nobody may create files in
  };
  const std::string before = ReadFile(data / "prefs.db");
  for (const auto& c : cases) {
    const ProgramResult r = Run({"--headless", "--levels", "1", c.option, c.path});
    EXPECT_EQ(r.status, 2) << c.option << " " << c.path << ": " << r.err;
    // One newline means the refusal is a single line, and the next check wants the path in it as
    // it was typed.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(data / "prefs.db"), before);
  EXPECT_FALSE(fs::exists(data / "services")) << "the game never started";
  EXPECT_FALSE(fs::exists(folder / "missing"));
  // The link must still be a link to the same target, not replaced by a report file.
  EXPECT_EQ(fs::read_symlink(folder / "link-to-store"), data / "prefs.db");
  EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
}

TEST_F(ProgramEdges, AFailedSaveExitsOneAndTheReportSaysWhatTheStoreHolds) {
  // The store layer's hook: after three commits every flush fails as on a full disk.
  ::setenv("KETTERFALL_STORE_FULL_AFTER_COMMITS", "3", 1);
  const auto reportFile = folder / "r.json";
  const ProgramResult r = Run({"--headless", "--levels", "6", "--report", reportFile.string()});
  ::unsetenv("KETTERFALL_STORE_FULL_AFTER_COMMITS");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  const json report = ReadJson(reportFile);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["saved"], false);
  // The levels list tells what was played, all six, while the final state tells what the store
  // holds, which has to be less.
  EXPECT_EQ(report["levels"].size(), 6u) << "the levels played are still listed";
  EXPECT_LT(report["final"]["completedLevelCount"].get<int>(), 6) << "progress was lost";
  ExpectReportMatchesStore(report, Dump());
}

// The same on a real full disk: a small filesystem in a mount namespace of the test's own.
TEST_F(ProgramEdges, AFullDiskExitsOneAndTheReportSaysWhatTheStoreHolds) {
  const auto mountPoint = folder / "small";
  fs::create_directories(mountPoint);
  // Both files lie outside the small filesystem: there they have room, and the parent can read
  // them once the child's mount is gone.
  const auto reportFile = folder / "r.json", dumpFile = folder / "dump.json";
  fs::create_directories(folder / "game");
  fs::create_directories(folder / "dump");
  // The mount is made in a child process so that the test's own process keeps its view of the
  // filesystem.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Making every mount private first keeps the new one from spreading to the rest of the system.
    // All this needs rights a user may lack, and status 77 tells the parent to skip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      ::_exit(77);
    const std::string onSmall = (mountPoint / "data").string();
    // The two programs get separate folders so that the dump does not overwrite the game's
    // stderr.txt, which the parent shows on failure.
    ProgramProcess game({"--headless", "--levels", "6", "--report", reportFile.string(), "--data-dir", onSmall}, folder / "game");
    const int status = game.Wait(std::chrono::seconds(120));
    // The store lives only as long as the namespace: dump it from inside.
    ProgramProcess dump({"store", "dump", "--data-dir", onSmall}, folder / "dump");
    // The child leaves by _exit so that it never runs the parent's test teardown. Status 78 marks
    // a failed dump and 79 a game without a normal exit status, so neither can pass for the
    // expected 1.
    if (dump.Wait(std::chrono::seconds(30)) != 0) ::_exit(78);
    std::ofstream(dumpFile) << dump.Out();
    ::_exit(status < 0 ? 79 : status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The skip is decided before the report is read, because without the mount no game has run.
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this system does not let the test mount a small filesystem";
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(folder / "game" / "stderr.txt");
  const json report = ReadJson(reportFile);
  ASSERT_FALSE(report.is_discarded());
  EXPECT_EQ(report["saved"], false);
  EXPECT_LT(report["final"]["completedLevelCount"].get<int>(), 6);
  ExpectReportMatchesStore(report, ReadJson(dumpFile));
}

TEST_F(ProgramEdges, AReportListsOnlyTheLevelsTheStoreCounts) {
  // The level completes and its game-over panel stays open: the game has not counted it yet.
  std::ofstream(folder / "no-collect.json") << R"([{"t": 1.0, "down": [540, 960]}, {"t": 3.5, "up": true}])";
  const auto reportFile = folder / "r.json";
  const ProgramResult r = Run({"--headless", "--script", (folder / "no-collect.json").string(), "--frames", "1500",
                               "--report", reportFile.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = ReadJson(reportFile);
  EXPECT_EQ(report["saved"], true);
  // The save succeeded, so the empty list comes from the uncounted level and not from lost
  // progress.
  EXPECT_TRUE(report["levels"].empty()) << report["levels"];
  ExpectReportMatchesStore(report, Dump());
}

TEST_F(ProgramEdges, StoresValuesThatLookLikeOptionsAsGiven) {
  const struct {
    std::vector<std::string> set;
    std::string key, value;
  } cases[] = {
      {{"store", "set", "h", "string", "-h"}, "h", "-h"},
      {{"store", "set", "x", "string", "--", "--x"}, "x", "--x"},
      {{"store", "set", "n", "int", "-7"}, "n", "-7"},
  };
  for (const auto& c : cases) {
    const ProgramResult set = Run(c.set);
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "") << "nothing but the value is printed";
    const ProgramResult get = Run({"store", "get", c.key});
    EXPECT_EQ(get.status, 0) << get.err;
    // The value comes back unchanged with one newline after it; the "--" of the second case is not
    // part of it.
    EXPECT_EQ(get.out, c.value + "\n");
  }
}

TEST_F(ProgramEdges, ATapOnAControlThatNeverAppearsFailsTheRunNamingIt) {
  std::ofstream(folder / "tap.json") << R"([{"t": 0.5, "tap": "Nowhere/Button"}])";
  // No frame or level limit is given, so the run has to end by itself when the tap finds no
  // target.
  const ProgramResult r = Run({"--headless", "--script", (folder / "tap.json").string()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("\"Nowhere/Button\""), std::string::npos) << r.err;
}

TEST_F(ProgramEdges, AHundredLevelsCompleteWithoutAWatchdogGiven) {
  const auto reportFile = folder / "r.json";
  // LONG_RUN limits only how long the test waits. The program is given no watchdog option, so its
  // own default is what must not cut the run short.
  const ProgramResult r = Run({"--headless", "--levels", "100", "--report", reportFile.string()}, LONG_RUN);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadJson(reportFile)["final"]["completedLevelCount"], 100);
}

}  // namespace
}  // namespace App::Testing
