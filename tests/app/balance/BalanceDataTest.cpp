// Merging the workers' reports: rows in seed order under their policy, per-level spreads over
// runs of different lengths, and the findings (worker trouble first, then levels) with the
// upgrade state a tuner needs to replay them.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/balance/BalanceCsv.h"
#include "app/balance/BalanceData.h"
#include "app/balance/BalanceStats.h"

namespace {

namespace fs = std::filesystem;
using namespace App::Balance;

// A worker's report with levels of (moneyEarned, obstaclesBroken, success) and Earning at `earning`.
std::string Report(const std::vector<std::tuple<int, int, bool>>& levels, int earning) {
  // One upgrades text serves all the levels and the final block, so only the Earning level differs
  // between reports. Height 1 at 110, Helmet 0 at 30 and Earning at 480 come back as columns in
  // the CSV test below.
  std::string upgrades = R"({"Height": {"level": 1, "cost": 110}, "Helmet": {"level": 0, "cost": 30}, "Earning": {"level": )" +
                         std::to_string(earning) + R"(, "cost": 480}})";
  std::string text = R"({"levels": [)";
  int money = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto [earned, broken, success] = levels[i];
    // The running sum becomes moneyAfter: earnings of 100, 300 and 500 give 100, 400 and 900, and
    // the last sum is also the final money.
    money += earned;
    // The comma goes before each entry but the first, which keeps the array valid JSON. The
    // std::string wrapper is needed because two plain literals cannot be joined with +.
    text += (i ? "," : "") + std::string(R"({"index": )") + std::to_string(i) + R"(, "tag": "L01", "stack": 6, "rolls": 3, "obstaclesBroken": )" +
            std::to_string(broken) + R"(, "moneyEarned": )" + std::to_string(earned) + R"(, "duration": 12.5, "success": )" +
            (success ? "true" : "false") + R"(, "moneyAfter": )" + std::to_string(money) + R"(, "upgrades": )" + upgrades + "}";
  }
  return text + R"(], "final": {"completedLevelCount": 2, "money": )" + std::to_string(money) + R"(, "upgrades": )" + upgrades +
         R"(}, "frames": 10, "simulatedSeconds": 1, "wallSeconds": 0.1, "saved": true})";
}

class BalanceMerge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("kf-balance-merge-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Sends a report through a real file and ReadWorkerReport, with the worker's outcome already
  // filled in. The worker's name is also the file name, so two runs in one test need different
  // names.
  RunResult Run(const std::string& worker, std::uint64_t seed, const std::string& report, WorkerEnd end, int status) {
    RunResult run;
    run.worker = worker;
    run.seed = seed;
    run.outcome.end = end;
    run.outcome.exitStatus = status;
    const fs::path file = dir / (worker + ".json");
    // An empty report writes no file, which stands for a worker that left none. Otherwise the
    // temporary stream closes at the end of this statement, so the text is on disk before it is
    // read.
    if (!report.empty()) std::ofstream(file) << report;
    ReadWorkerReport(file.string(), run);
    return run;
  }
  fs::path dir;
};

TEST_F(BalanceMerge, RowsKeepTheirSeedAndSpreadsCoverRunsOfDifferentLengths) {
  PolicyResult policy;
  policy.policy.name = "p";
  policy.runs.push_back(Run("p-seed1", 1, Report({{100, 6, true}, {300, 8, true}, {500, 9, true}}, 2), WorkerEnd::Finished, 0));
  // This run was stopped by the watchdog, yet the level it did report still counts in the rows,
  // spreads and totals below.
  policy.runs.push_back(Run("p-seed2", 2, Report({{200, 6, true}}, 1), WorkerEnd::Watchdog, 3));

  const std::string csv = PolicyCsv(policy);
  // Rows go run by run, not level by level. The second row reads level 1, seed 1, money after 400,
  // earned 300, 3 rolls, 8 broken, stack 6, then the three upgrade pairs, duration and success.
  EXPECT_EQ(csv, CsvHeader() + "\n" +
                     "0,1,100,100,3,6,6,1,110,0,30,2,480,12.500,true\n"
                     "1,1,400,300,3,8,6,1,110,0,30,2,480,12.500,true\n"
                     "2,1,900,500,3,9,6,1,110,0,30,2,480,12.500,true\n"
                     "0,2,200,200,3,6,6,1,110,0,30,1,480,12.500,true\n");

  const auto spread = SpreadByLevel(policy, [](const LevelRow& r) -> std::optional<double> { return r.moneyEarned; });
  ASSERT_EQ(spread.size(), 3u);
  EXPECT_DOUBLE_EQ(spread[0].mean, 150);
  EXPECT_DOUBLE_EQ(spread[0].min, 100);
  EXPECT_DOUBLE_EQ(spread[0].max, 200);
  EXPECT_EQ(spread[0].runs, 2);
  EXPECT_EQ(spread[2].runs, 1) << "only the first run reached level 2";
  // The mean divides by the runs that reached the level: 500 / 1, not 500 / 2.
  EXPECT_DOUBLE_EQ(spread[2].mean, 500);

  const PolicyTotals totals = TotalsOf(policy);
  // Earnings are summed per run before averaging, so 900 and 200 give 550.
  EXPECT_DOUBLE_EQ(totals.meanEarned, (900.0 + 200.0) / 2);
  EXPECT_EQ(totals.levelsPlayed, 4);
}

TEST_F(BalanceMerge, FindingsNameTheWorkerTheLevelAndTheUpgradesWorkerTroubleFirst) {
  std::vector<PolicyResult> policies(2);
  policies[0].policy.name = "quiet";
  policies[0].runs.push_back(Run("quiet-seed1", 1, Report({{95, 6, true}, {15, 0, true}}, 0), WorkerEnd::Finished, 0));
  policies[1].policy.name = "loud";
  policies[1].runs.push_back(Run("loud-seed1", 1, Report({{95, 6, true}, {300, 8, false}}, 4), WorkerEnd::Watchdog, 3));
  policies[1].runs.push_back(Run("loud-seed2", 2, "", WorkerEnd::Failed, 1));
  policies[1].runs.push_back(Run("loud-seed3", 3, Report({{95, 6, true}}, 0), WorkerEnd::Finished, 0));

  // The second argument is how many levels each run should have played. With 2, loud-seed3 stops
  // one short, and level 1 is the first it lacks.
  const auto findings = FindingsOf(policies, 2);
  // The loop indexes the five expected entries by the findings' count, so a different count has to
  // end the test here.
  ASSERT_EQ(findings.size(), 5u);
  struct Expected {
    FindingKind kind;
    const char* worker;
    std::optional<int> level;
    std::optional<int> earning;
  } const expected[] = {
      {FindingKind::Watchdog, "loud-seed1", 2, 4},         // hung in the level after the last one played
      {FindingKind::WorkerFailed, "loud-seed2", {}, {}},   // no report: nothing known of its state
      {FindingKind::LevelsMissing, "loud-seed3", 1, 0},
      {FindingKind::NoObstaclePay, "quiet-seed1", 1, 0},
      {FindingKind::NotCompleted, "loud-seed1", 1, 4},
  };
  for (size_t i = 0; i < findings.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(findings[i].kind, expected[i].kind);
    EXPECT_EQ(findings[i].worker, expected[i].worker);
    EXPECT_EQ(findings[i].level, expected[i].level);
    EXPECT_EQ(findings[i].upgrades.has_value(), expected[i].earning.has_value());
    // A mismatch in the check above does not stop the test, so both optionals are tested before
    // either is dereferenced.
    if (findings[i].upgrades && expected[i].earning) {
      EXPECT_EQ(findings[i].upgrades->earningLevel, *expected[i].earning);
    }
  }
  EXPECT_NE(findings[1].detail.find("no report"), std::string::npos) << findings[1].detail;
}

TEST_F(BalanceMerge, AReportThatIsNotARunSummaryIsAReadError) {
  // The text is valid JSON, but levels is a number instead of an array. Exit status 0 leaves the
  // report as the only sign of trouble.
  RunResult run = Run("w", 1, "{\"levels\": 3}", WorkerEnd::Finished, 0);
  EXPECT_TRUE(run.levels.empty());
  EXPECT_NE(run.reportError.find("not a run summary"), std::string::npos);
  std::vector<PolicyResult> policies(1);
  policies[0].policy.name = "p";
  policies[0].runs.push_back(run);
  const auto findings = FindingsOf(policies, 1);
  // The run also lacks its one expected level, but the unreadable report is the single finding
  // made of it.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].kind, FindingKind::WorkerFailed) << "a clean exit with an unreadable report is still trouble";
}

}  // namespace
