// The economy report through its command, with the real program as its workers: a short run's
// files and columns, equal seeds giving equal CSVs, a failing worker and a watchdog named in the
// findings while the rest finish, and bad arguments refused before any worker runs.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "app/balance/BalanceCommand.h"
#include "tests/app/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads to the end of the stream rather than by file size, so it also serves files under /proc,
// which report a size of 0. A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A CSV as a list of rows of named cells.
std::vector<std::map<std::string, std::string>> ReadCsv(const fs::path& file, std::vector<std::string>* header = nullptr) {
  // The first line names the columns and each later line becomes one map from those names to its
  // cells. Cells are split at every comma, with no quoting, so a value must not hold one.
  std::istringstream in(Read(file));
  std::string line;
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string>> rows;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream s(l);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    // getline yields no cell after a final comma: "3,1," would give two cells, and this adds the
    // empty third one.
    if (!l.empty() && l.back() == ',') cells.emplace_back();
    return cells;
  };
  if (std::getline(in, line)) names = split(line);
  while (std::getline(in, line)) {
    const auto cells = split(line);
    std::map<std::string, std::string> row;
    // A row shorter than the header simply lacks its last columns, and cells beyond the header are
    // dropped.
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) row[names[i]] = cells[i];
    rows.push_back(row);
  }
  if (header) *header = names;
  return rows;
}

// A missing column makes at() throw and a cell that does not begin with a number makes stoi throw;
// either one fails the test that asked.
int Int(const std::map<std::string, std::string>& row, const std::string& column) { return std::stoi(row.at(column)); }

// The command itself runs inside the test process and only its workers are separate processes, so
// its messages can be read straight from the two string streams.
class BalanceCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders; a leftover from an earlier process with the same id is removed first.
    dir = fs::temp_directory_path() / ("kf-balance-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Both streams are emptied first, so after a call they hold that call's text alone. `program` is
  // what the command starts as its workers; tests pass another path to make workers fail.
  int Balance(std::vector<std::string> args, const fs::path& program = KF_KETTERFALL_EXE) {
    out.str("");
    err.str("");
    return App::Balance::RunBalanceCommand(args, out, err, program);
  }
  json Summary(const fs::path& report) { return json::parse(Read(report / "summary.json")); }

  fs::path dir;
  std::ostringstream out, err;
};

TEST_F(BalanceCommand, AShortRunWritesEveryFileWithColumnsThatMatchTheWorkersAndThePriceTables) {
  const fs::path report = dir / "report";
  ASSERT_EQ(Balance({"--levels", "3", "--runs", "1", "--policies", "none,earning-first", "--out", report.string()}), 0)
      << err.str();

  for (const char* file : {"none.csv", "earning-first.csv", "summary.json", "index.html"})
    EXPECT_TRUE(fs::exists(report / file)) << file;
  for (const char* chart : {"money", "earnings", "upgrades", "prices", "afford"}) {
    // A PNG file begins with one non-text byte and then the letters PNG, hence the three
    // characters from position 1.
    EXPECT_EQ(Read(report / (std::string(chart) + ".png")).substr(1, 3), "PNG") << chart;
    EXPECT_NE(Read(report / (std::string(chart) + ".svg")).find("<svg"), std::string::npos) << chart;
    EXPECT_NE(Read(report / "index.html").find(std::string(chart) + ".png"), std::string::npos) << chart;
  }

  std::vector<std::string> header;
  const auto none = ReadCsv(report / "none.csv", &header);
  EXPECT_EQ(header, (std::vector<std::string>{"level", "seed", "moneyAfter", "moneyEarned", "rolls", "obstaclesBroken",
                                               "stack", "heightLevel", "heightCost", "helmetLevel", "helmetCost",
                                               "earningLevel", "earningCost", "duration", "success"}));
  // This has to stop the test when it fails, as the loop below indexes three rows.
  ASSERT_EQ(none.size(), 3u);
  // The rows are the worker's own report, level by level.
  const json worker = json::parse(Read(report / "workers" / "none-seed1.json"));
  int money = 0;
  for (int i = 0; i < 3; ++i) {
    const auto& row = none[i];
    const json& level = worker["levels"][i];
    EXPECT_EQ(Int(row, "level"), i);
    EXPECT_EQ(Int(row, "seed"), 1);
    EXPECT_EQ(Int(row, "moneyEarned"), level["moneyEarned"].get<int>());
    EXPECT_EQ(Int(row, "rolls"), level["rolls"].get<int>());
    EXPECT_EQ(Int(row, "obstaclesBroken"), level["obstaclesBroken"].get<int>());
    EXPECT_EQ(Int(row, "stack"), level["stack"].get<int>());
    EXPECT_EQ(row.at("success"), "true");
    // The tolerance leaves room for the CSV to print the duration with fewer digits than the
    // worker's JSON.
    EXPECT_NEAR(std::stod(row.at("duration")), level["duration"].get<double>(), 1e-3);
    // Buying nothing, the wallet is the sum of the payouts.
    money += Int(row, "moneyEarned");
    EXPECT_EQ(Int(row, "moneyAfter"), money) << "level " << i;
    // With nothing bought the height stays at level 0, whose price is the base of 30.
    EXPECT_EQ(Int(row, "heightCost"), 30);
  }

  // A buying policy's prices follow the price tables for the levels it shows.
  const auto earning = ReadCsv(report / "earning-first.csv");
  ASSERT_EQ(earning.size(), 3u);
  bool bought = false;
  for (const auto& row : earning) {
    const int h = Int(row, "heightLevel"), m = Int(row, "helmetLevel"), e = Int(row, "earningLevel");
    bought = bought || h + m + e > 0;
    // Height rises by a fixed 80 a level, so level 2 costs 30 + 160 = 190. The other two rise by a
    // growing step: helmet level 2 costs 30 + 350 * 3 = 1080 and earning level 2 costs 30 + 150 *
    // 3 = 480. Of two neighbouring numbers one is even, so the halving loses nothing.
    EXPECT_EQ(Int(row, "heightCost"), 30 + 80 * h);
    EXPECT_EQ(Int(row, "helmetCost"), 30 + 350 * m * (m + 1) / 2);
    EXPECT_EQ(Int(row, "earningCost"), 30 + 150 * e * (e + 1) / 2);
  }
  // Had nothing been bought, the three formulas would have been checked at level 0 only, where
  // each gives 30.
  EXPECT_TRUE(bought);
  const json earningWorker = json::parse(Read(report / "workers" / "earning-first-seed1.json"));
  // Purchases take money out, so the wallet is no longer the sum of the payouts; the last row is
  // held against the worker's final balance instead.
  EXPECT_EQ(Int(earning.back(), "moneyAfter"), earningWorker["final"]["money"].get<int>());

  const json summary = Summary(report);
  EXPECT_EQ(summary.begin().key(), "findings") << "the findings come first";
  EXPECT_TRUE(summary["findings"].empty()) << summary["findings"].dump();
  ASSERT_EQ(summary["policies"].size(), 2u);
  EXPECT_EQ(summary["rankingByMoneyEarned"][0], "earning-first");
}

TEST_F(BalanceCommand, EqualSeedsGiveEqualCsvs) {
  std::vector<std::string> args{"--levels", "2", "--runs", "2", "--seed", "5", "--policies", "cheapest,balanced"};
  auto run = [&](const std::string& name) {
    auto a = args;
    // Works on a copy of the arguments, so the two runs differ in their output folder and nothing
    // else.
    a.insert(a.end(), {"--out", (dir / name).string()});
    EXPECT_EQ(Balance(a), 0) << err.str();
  };
  run("a");
  run("b");
  for (const char* csv : {"cheapest.csv", "balanced.csv"}) {
    const std::string first = Read(dir / "a" / csv);
    // The header and two levels for each of two runs make five lines. Without this count two
    // missing files would pass as equal, since both read as empty.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1 + 2 * 2) << csv;
    EXPECT_EQ(first, Read(dir / "b" / csv)) << csv;
  }
}

TEST_F(BalanceCommand, AFailingWorkerIsNamedFirstAndTheOthersStillFinish) {
  // A worker program that fails for seed 2 and is the real game otherwise.
  const fs::path wrapper = dir / "worker.sh";
  // The pattern is matched against all arguments joined by spaces; the space after the 2 keeps a
  // seed such as 20 from matching. exec puts the game in the shell's place, so its exit status
  // reaches the command unchanged. The stream is a temporary, closed at the end of this statement,
  // before anything runs the script.
  std::ofstream(wrapper) << "#!/bin/sh\ncase \"$*\" in *\"--seed 2 \"*) echo 'worker: out of luck' >&2; exit 1;; esac\nexec "
                         << KF_KETTERFALL_EXE << " \"$@\"\n";
  // A file made by ofstream is not executable, and the command could not start it.
  fs::permissions(wrapper, fs::perms::owner_all);
  const fs::path report = dir / "report";
  EXPECT_EQ(Balance({"--levels", "2", "--runs", "2", "--policies", "none", "--out", report.string()}, wrapper), 1);
  EXPECT_NE(err.str().find("none-seed2"), std::string::npos) << err.str();

  const json summary = Summary(report);
  ASSERT_EQ(summary["findings"].size(), 1u) << summary["findings"].dump();
  const json& finding = summary["findings"][0];
  EXPECT_EQ(finding["kind"], "worker-failed");
  EXPECT_EQ(finding["policy"], "none");
  EXPECT_EQ(finding["seed"], 2);
  EXPECT_NE(finding["detail"].get<std::string>().find("out of luck"), std::string::npos) << finding.dump();
  const auto rows = ReadCsv(report / "none.csv");
  // Two runs of two levels would give four rows; the failed seed contributes none.
  ASSERT_EQ(rows.size(), 2u) << "seed 1 played both its levels";
  for (const auto& row : rows) EXPECT_EQ(Int(row, "seed"), 1);
}

TEST_F(BalanceCommand, AWorkerProgramThatCannotStartIsReportedForEveryWorker) {
  const fs::path report = dir / "report";
  EXPECT_EQ(Balance({"--levels", "1", "--runs", "2", "--policies", "none", "--out", report.string()}, dir / "no-such-program"), 1);
  const json summary = Summary(report);
  ASSERT_EQ(summary["findings"].size(), 2u);
  for (const json& finding : summary["findings"]) {
    EXPECT_EQ(finding["kind"], "worker-failed");
    EXPECT_NE(finding["detail"].get<std::string>().find("cannot start"), std::string::npos) << finding.dump();
  }
  // The first newline is where the file ends, so no row follows the header.
  EXPECT_EQ(Read(report / "none.csv").find('\n') + 1, Read(report / "none.csv").size()) << "the header alone";
}

TEST_F(BalanceCommand, AWorkerStoppedByItsWatchdogIsReportedInTheLevelItHungWithItsUpgrades) {
  // Twenty simulated seconds hold the boot and one level, not two.
  const fs::path report = dir / "report";
  // The command answers 1 for a report with findings; the worker's own status, 3 for the watchdog,
  // is kept in the summary and checked at the end.
  EXPECT_EQ(Balance({"--levels", "3", "--runs", "1", "--policies", "earning-first", "--max-seconds", "20", "--out",
                     report.string()}),
            1);
  const json summary = Summary(report);
  ASSERT_EQ(summary["findings"].size(), 1u) << summary["findings"].dump();
  const json& finding = summary["findings"][0];
  EXPECT_EQ(finding["kind"], "watchdog");
  EXPECT_EQ(finding["worker"], "earning-first-seed1");
  const auto rows = ReadCsv(report / "earning-first.csv");
  ASSERT_LT(rows.size(), 3u);
  // Levels count from 0, so the number of rows is also the index of the next level: with only
  // level 0 finished, the finding names level 1.
  EXPECT_EQ(finding["level"], rows.size()) << "the level after the last one played";
  EXPECT_TRUE(finding["upgrades"]["Earning"]["level"].is_number()) << finding.dump();
  EXPECT_EQ(summary["workers"][0]["exitStatus"], 3);
}

// The processes started with --parent-pid `parent`, found by their command lines.
std::vector<pid_t> HelpersOf(pid_t parent) {
  // /proc gives a command line with a NUL after each argument. Including both NULs matches whole
  // arguments, so parent 12 does not match 123. They are added as characters because one inside a
  // literal would cut the string short.
  const std::string mark = std::string("--parent-pid") + '\0' + std::to_string(parent) + '\0';
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that ended since the folder was listed reads as empty and is passed over.
    if (Read(entry.path() / "cmdline").find(mark) != std::string::npos) found.push_back(std::stoi(name));
  }
  return found;
}

std::vector<fs::path> ScratchFolders(const fs::path& temp) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(temp))
    if (entry.path().filename().string().rfind("ketterfall-balance-", 0) == 0) found.push_back(entry.path());
  return found;
}

TEST_F(BalanceCommand, AHardKilledReportTakesItsWorkersAlongAndTheNextReportSweepsTheirFolder) {
  // A temporary folder of the test's own makes the folder counts below exact. The setting reaches
  // the killed report through the inherited environment, and the later one because it runs in this
  // process.
  const fs::path temp = dir / "tmp";
  fs::create_directories(temp);
  ::setenv("TMPDIR", temp.c_str(), 1);
  const fs::path report = dir / "report";
  {
    // This report must be a separate process, as it is going to be killed, and 200 levels keep its
    // workers busy until then.
    App::Testing::ProgramProcess killed(
        {"balance", "--levels", "200", "--runs", "2", "--policies", "none", "--jobs", "2", "--out", report.string()}, dir);
    ASSERT_TRUE(killed.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (HelpersOf(killed.Pid()).size() < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(HelpersOf(killed.Pid()).size(), 2u) << "the workers did not start";
    const auto scratch = ScratchFolders(temp);
    ASSERT_EQ(scratch.size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(scratch[0].c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "other users can read the workers' stores";

    killed.Signal(SIGKILL);
    // Collects the ended process; its id stays stored and can still be asked for.
    killed.Wait(std::chrono::seconds(10));
    // Orphaned workers get a new parent from the system, but their --parent-pid argument still
    // names the old one, so they can be found by it.
    const pid_t gone = killed.Pid();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The signal went to the report alone, so its workers are given time to notice and leave.
    while (!HelpersOf(gone).empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(HelpersOf(gone).empty()) << "workers outlived their report";
    ASSERT_EQ(ScratchFolders(temp).size(), 1u) << "a killed report cannot clean up after itself";
  }
  EXPECT_EQ(Balance({"--levels", "1", "--runs", "1", "--policies", "none", "--out", (dir / "next").string()}), 0)
      << err.str();
  ::unsetenv("TMPDIR");
  // Empty means both that the old folder was swept and that the second report removed its own.
  EXPECT_TRUE(ScratchFolders(temp).empty()) << "the killed report's folder was not swept";
}

TEST_F(BalanceCommand, MoreJobsThanCoresAreLoweredToTheCoresWithAWarning) {
  const fs::path report = dir / "report";
  ASSERT_EQ(Balance({"--levels", "1", "--runs", "1", "--policies", "none", "--jobs", "1024", "--out", report.string()}), 0)
      << err.str();
  // hardware_concurrency may return 0 when the number is not known; that counts as one core here.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_NE(err.str().find("--jobs 1024 is more than the " + std::to_string(cores) + " cores"), std::string::npos)
      << err.str();
  EXPECT_EQ(Summary(report)["run"]["jobs"], cores);
}

TEST_F(BalanceCommand, AReportFileThatCannotBeWrittenLeavesNoTemporaryFileBehind) {
  const fs::path report = dir / "report";
  // A file can neither be opened for writing at a folder's path nor put in its place, so writing
  // the summary has to fail.
  fs::create_directories(report / "summary.json");  // a folder where the file goes
  EXPECT_EQ(Balance({"--levels", "1", "--runs", "1", "--policies", "none", "--out", report.string()}), 1);
  EXPECT_NE(err.str().find("summary.json"), std::string::npos) << err.str();
  for (const auto& entry : fs::directory_iterator(report)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name[0] != '.' && name.find("tmp") == std::string::npos) << "left behind: " << name;
  }
}

TEST_F(BalanceCommand, BadArgumentsAreRefusedWithStatusTwoBeforeAnyWorkerRuns) {
  // Hides the fixture's stream of the same name; the messages are read from `err`.
  const std::string out = (dir / "never").string();
  // In turn: an unknown policy, a count of zero, a count that is not a number, no output folder,
  // an unknown option, and an option given twice in its two spellings.
  const std::vector<std::vector<std::string>> cases = {
      {"--policies", "hoarder", "--out", out},
      {"--runs", "0", "--out", out},
      {"--levels", "ten", "--out", out},
      {"--levels", "2"},
      {"--out", out, "--colour"},
      {"--jobs", "2", "--out", out, "--jobs=3"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Balance(args), 2) << args[1];
    const std::string message = err.str();
    // Each refusal is a single line of text.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
  // Even the output folder was not made, so the refusals came before any work.
  EXPECT_FALSE(fs::exists(dir / "never"));
  // A file where the folder should be.
  std::ofstream(dir / "file") << "x";
  EXPECT_EQ(Balance({"--levels", "1", "--out", (dir / "file").string()}), 2);
}

}  // namespace
