// The merged results of the report's workers: every level each run played, by policy, and the
// findings a tuner looks at first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/BalancePolicy.h"
#include "app/balance/WorkerRunner.h"

namespace App::Balance {

struct UpgradeState {
  int heightLevel = 0, heightCost = 0;
  int helmetLevel = 0, helmetCost = 0;
  int earningLevel = 0, earningCost = 0;
  std::string Text() const;  // "Height 3 (next 270), Helmet 0 (next 30), Earning 5 (next 2280)"
};

// One level of one run, as the worker's report has it.
struct LevelRow {
  int index = 0;
  std::uint64_t seed = 0;
  std::optional<int> moneyAfter;
  int moneyEarned = 0;
  int rolls = 0;
  int obstaclesBroken = 0;
  int stack = 0;
  UpgradeState upgrades;  // what the level was played with
  double duration = 0;
  bool success = false;
};

// One worker: a policy played from a fresh folder with one seed.
struct RunResult {
  std::string worker;  // the job's name
  std::uint64_t seed = 0;
  WorkerOutcome outcome;
  std::vector<LevelRow> levels;
  std::optional<UpgradeState> finalUpgrades;  // from the report's "final"; none without a report
  std::optional<int> finalMoney;
  std::string reportError;  // why its report could not be read; empty when it was
};

struct PolicyResult {
  Policy policy;
  std::vector<RunResult> runs;  // in seed order
};

enum class FindingKind {
  WorkerFailed,    // the worker failed, was killed, or left no readable report
  Watchdog,        // the worker's watchdog stopped it in the middle of a level
  LevelsMissing,   // it ended without playing every level asked, for no reason it gave
  NotCompleted,    // a level reported success false
  NoObstaclePay,   // a level's obstacles paid nothing
};
const char* FindingKindName(FindingKind kind);  // "worker-failed", "watchdog", ...

struct Finding {
  FindingKind kind = FindingKind::WorkerFailed;
  std::string policy;
  std::string worker;
  std::uint64_t seed = 0;
  std::optional<int> level;             // the level index it concerns
  std::optional<UpgradeState> upgrades;  // the upgrade state then
  std::string detail;                   // one line for a person
};

struct BalanceData {
  int levelsAsked = 0;
  std::vector<PolicyResult> policies;
  std::vector<Finding> findings;  // worker-level findings first, then levels, each in policy order
};

// Reads one worker's report (the ketterfall --report format) into `run`; false with
// run.reportError set when the file is missing or not such a report.
bool ReadWorkerReport(const std::string& path, RunResult& run);

// The findings of the merged runs, in the order the report lists them.
std::vector<Finding> FindingsOf(const std::vector<PolicyResult>& policies, int levelsAsked);

}  // namespace App::Balance
