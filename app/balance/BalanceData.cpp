/*
 * Reads workers' JSON reports into RunResult records and derives findings from the merged set.
 * ReadWorkerReport is strict about the outer shape of a report but lenient inside it: a missing or
 * mistyped field falls back to a zero, false or empty value. FindingsOf then looks at the process
 * outcome, the read error and the levels together, so each run's outcome must be filled in and its
 * report read before it is called.
 */
#include "app/balance/BalanceData.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace App::Balance {

namespace {

using nlohmann::json;

// Fills the state in order and stops at the first upgrade that is missing or malformed. Level and
// cost are both checked before either is stored, so a pair is not half written, but upgrades read
// before the bad one stay in the state even when the result is false.
bool ReadUpgrades(const json& node, UpgradeState& state) {
  if (!node.is_object()) return false;
  auto one = [&](const char* name, int& level, int& cost) {
    if (!node.contains(name) || !node[name].is_object()) return false;
    const json& u = node[name];
    if (!u.contains("level") || !u["level"].is_number_integer() || !u.contains("cost") || !u["cost"].is_number_integer())
      return false;
    level = u["level"].get<int>();
    cost = u["cost"].get<int>();
    return true;
  };
  return one("Height", state.heightLevel, state.heightCost) && one("Helmet", state.helmetLevel, state.helmetCost) &&
         one("Earning", state.earningLevel, state.earningCost);
}

// The type test comes first because get would convert a fraction such as 3.5 to 3 and throw on a
// string. Here both count as 0, as does a missing key.
int IntField(const json& node, const char* key) {
  return node.contains(key) && node[key].is_number_integer() ? node[key].get<int>() : 0;
}

}  // namespace

std::string UpgradeState::Text() const {
  return "Height " + std::to_string(heightLevel) + " (next " + std::to_string(heightCost) + "), Helmet " +
         std::to_string(helmetLevel) + " (next " + std::to_string(helmetCost) + "), Earning " +
         std::to_string(earningLevel) + " (next " + std::to_string(earningCost) + ")";
}

const char* FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::WorkerFailed: return "worker-failed";
    case FindingKind::Watchdog: return "watchdog";
    case FindingKind::LevelsMissing: return "levels-missing";
    case FindingKind::NotCompleted: return "not-completed";
    case FindingKind::NoObstaclePay: return "no-obstacle-pay";
  }
  // Reached only by a value outside the enumeration, since each named kind returns above.
  return "worker-failed";
}

// The caller must set run.seed first, because each row copies it. On failure the levels already in
// the run are left untouched; they are cleared only once the document is known to be usable.
bool ReadWorkerReport(const std::string& path, RunResult& run) {
  std::ifstream in(path);
  if (!in) {
    run.reportError = "no report at " + path;
    return false;
  }
  // With exceptions turned off, malformed text, such as a report cut short, yields a discarded
  // value that the next test catches.
  const json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    run.reportError = "the report " + path + " is not a run summary";
    return false;
  }
  run.levels.clear();
  for (const json& l : doc["levels"]) {
    if (!l.is_object()) continue;
    LevelRow row;
    row.index = IntField(l, "index");
    row.seed = run.seed;
    // Absent money stays empty instead of becoming 0, so the CSV and the charts can tell an
    // unknown balance from an empty wallet.
    if (l.contains("moneyAfter") && l["moneyAfter"].is_number_integer()) row.moneyAfter = l["moneyAfter"].get<int>();
    row.moneyEarned = IntField(l, "moneyEarned");
    row.rolls = IntField(l, "rolls");
    row.obstaclesBroken = IntField(l, "obstaclesBroken");
    row.stack = IntField(l, "stack");
    // The result is ignored on purpose: a level with incomplete upgrades is still a level played,
    // and the parts not read keep their zeros.
    if (l.contains("upgrades")) ReadUpgrades(l["upgrades"], row.upgrades);
    row.duration = l.contains("duration") && l["duration"].is_number() ? l["duration"].get<double>() : 0.0;
    row.success = l.contains("success") && l["success"].is_boolean() && l["success"].get<bool>();
    run.levels.push_back(row);
  }
  if (doc.contains("final") && doc["final"].is_object()) {
    const json& f = doc["final"];
    UpgradeState state;
    // Unlike the rows, the final state is taken only when all its upgrades could be read, by way
    // of a local copy.
    if (f.contains("upgrades") && ReadUpgrades(f["upgrades"], state)) run.finalUpgrades = state;
    if (f.contains("money") && f["money"].is_number_integer()) run.finalMoney = f["money"].get<int>();
  }
  return true;
}

// A run yields at most one finding about its worker, but its levels are checked in any case, so a
// failed run can also add level findings. Two lists are kept during the single pass and joined at
// the end, which puts worker trouble ahead of single levels.
std::vector<Finding> FindingsOf(const std::vector<PolicyResult>& policies, int levelsAsked) {
  std::vector<Finding> workers, levels;
  for (const PolicyResult& p : policies)
    for (const RunResult& run : p.runs) {
      Finding base;
      base.policy = p.policy.name;
      base.worker = run.worker;
      base.seed = run.seed;
      // The level it stopped in is the one after the last it completed.
      const int stoppedAt = run.levels.empty() ? 0 : run.levels.back().index + 1;
      // This counts rows, while stoppedAt follows the last row's index: after levels 0 to 6 the
      // count is 7 and the run stopped in level 7.
      const int played = static_cast<int>(run.levels.size());
      // The watchdog must be tested first, as it is also an end other than Finished and would
      // otherwise be filed as a plain worker failure.
      if (run.outcome.end == WorkerEnd::Watchdog) {
        Finding f = base;
        f.kind = FindingKind::Watchdog;
        f.level = stoppedAt;
        f.upgrades = run.finalUpgrades;
        f.detail = "the watchdog stopped the run in level " + std::to_string(stoppedAt) + " after " +
                   std::to_string(played) + " of " + std::to_string(levelsAsked) + " levels" +
                   (run.outcome.message.empty() ? "" : " (" + run.outcome.message + ")");
        workers.push_back(f);
      } else if (run.outcome.end != WorkerEnd::Finished || !run.reportError.empty()) {
        Finding f = base;
        f.kind = FindingKind::WorkerFailed;
        // With neither levels nor a readable report nothing tells how far the worker got, so the
        // level stays empty. A readable report without levels does say something: the worker
        // stopped in level 0.
        if (!run.levels.empty() || run.reportError.empty()) f.level = stoppedAt;
        f.upgrades = run.finalUpgrades;
        std::string why = run.outcome.end == WorkerEnd::Killed ? "was stopped" : run.outcome.end == WorkerEnd::Finished ? "exited" : "failed";
        // A negative status means there is none to quote, so it is left out of the text.
        if (run.outcome.exitStatus >= 0) why += " with exit status " + std::to_string(run.outcome.exitStatus);
        if (!run.outcome.message.empty()) why += ": " + run.outcome.message;
        if (!run.reportError.empty()) why += "; " + run.reportError;
        f.detail = "the worker " + why + " (" + std::to_string(played) + " of " + std::to_string(levelsAsked) +
                   " levels played)";
        workers.push_back(f);
      } else if (played < levelsAsked) {
        Finding f = base;
        f.kind = FindingKind::LevelsMissing;
        f.level = stoppedAt;
        f.upgrades = run.finalUpgrades;
        f.detail = "the worker ended cleanly after " + std::to_string(played) + " of " + std::to_string(levelsAsked) + " levels";
        workers.push_back(f);
      }
      for (const LevelRow& row : run.levels) {
        if (!row.success || row.obstaclesBroken == 0) {
          Finding f = base;
          // One finding per level, with the lack of success taking precedence: a level that failed
          // and broke no obstacles is reported only as not completed.
          f.kind = !row.success ? FindingKind::NotCompleted : FindingKind::NoObstaclePay;
          f.level = row.index;
          f.upgrades = row.upgrades;
          f.detail = !row.success ? "the level did not complete with success"
                                  : "no obstacle paid (stack " + std::to_string(row.stack) + ", " +
                                        std::to_string(row.rolls) + " rolls, earned " + std::to_string(row.moneyEarned) + ")";
          levels.push_back(f);
        }
      }
    }
  workers.insert(workers.end(), levels.begin(), levels.end());
  return workers;
}

}  // namespace App::Balance
