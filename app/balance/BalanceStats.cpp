/*
 * Reduces a policy's runs to figures, either across runs for each level or across whole runs. Both
 * functions use the mean fields as running sums and divide at the end, so those fields aren't
 * means until the last step.
 */
#include "app/balance/BalanceStats.h"

#include <algorithm>
#include <map>

namespace App::Balance {

std::vector<LevelSpread> SpreadByLevel(const PolicyResult& policy,
                                       const std::function<std::optional<double>(const LevelRow&)>& value) {
  // The ordered map both groups the rows and gives the ascending index order of the result. Values
  // 10, 20 and 60 at one level give mean 30, min 10 and max 60.
  std::map<int, LevelSpread> byIndex;
  for (const RunResult& run : policy.runs)
    for (const LevelRow& row : run.levels) {
      const auto v = value(row);
      if (!v) continue;
      LevelSpread& s = byIndex[row.index];
      s.index = row.index;
      // The first value sets both ends; starting from the default 0 would leave min at 0 for
      // positive values.
      if (s.runs == 0) s.min = s.max = *v;
      s.min = std::min(s.min, *v);
      s.max = std::max(s.max, *v);
      s.mean += *v;
      ++s.runs;
    }
  std::vector<LevelSpread> spread;
  for (auto& [index, s] : byIndex) {
    s.mean /= s.runs;
    spread.push_back(s);
  }
  return spread;
}

PolicyTotals TotalsOf(const PolicyResult& policy) {
  PolicyTotals t;
  double seconds = 0;
  for (const RunResult& run : policy.runs) {
    // A run without levels counts in no mean, and last.back() below needs at least one row.
    if (run.levels.empty()) continue;
    ++t.runs;
    double earned = 0;
    for (const LevelRow& row : run.levels) {
      earned += row.moneyEarned;
      seconds += row.duration;
    }
    t.levelsPlayed += static_cast<int>(run.levels.size());
    t.meanEarned += earned;
    const LevelRow& last = run.levels.back();
    // Prefers the run's own closing figure, then the last level's, then 0.
    t.meanFinalMoney += run.finalMoney ? *run.finalMoney : last.moneyAfter.value_or(0);
    t.meanEarnedLastLevel += last.moneyEarned;
    const UpgradeState u = run.finalUpgrades.value_or(last.upgrades);
    t.meanHeight += u.heightLevel;
    t.meanHelmet += u.helmetLevel;
    t.meanEarning += u.earningLevel;
  }
  if (t.runs > 0) {
    const double n = t.runs;
    t.meanEarned /= n;
    t.meanFinalMoney /= n;
    t.meanEarnedLastLevel /= n;
    t.meanHeight /= n;
    t.meanHelmet /= n;
    t.meanEarning /= n;
  }
  // Divided by levels, not runs, so a longer run weighs more here.
  if (t.levelsPlayed > 0) t.meanLevelSeconds = seconds / t.levelsPlayed;
  return t;
}

}  // namespace App::Balance
