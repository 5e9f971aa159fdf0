// Figures over the runs of a policy: per level means and ranges for the charts, and the totals
// the summary ranks the policies by.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/balance/BalanceData.h"

namespace App::Balance {

struct LevelSpread {
  int index = 0;
  double mean = 0, min = 0, max = 0;
  int runs = 0;  // runs that played this level and had the value
};

// For each level index any run played, the mean, min and max of `value` over the runs that have
// it (a value of none leaves that run out), in index order.
std::vector<LevelSpread> SpreadByLevel(const PolicyResult& policy,
                                       const std::function<std::optional<double>(const LevelRow&)>& value);

struct PolicyTotals {
  int runs = 0;
  int levelsPlayed = 0;           // over all runs
  double meanEarned = 0;          // money earned over a run, mean over runs
  double meanFinalMoney = 0;      // money owned at the end
  double meanEarnedLastLevel = 0; // what the last level played paid, mean over runs
  double meanHeight = 0, meanHelmet = 0, meanEarning = 0;  // upgrade levels at the end
  double meanLevelSeconds = 0;    // mean level duration
};
PolicyTotals TotalsOf(const PolicyResult& policy);

}  // namespace App::Balance
