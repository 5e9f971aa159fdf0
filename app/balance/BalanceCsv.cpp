/*
 * Formats one policy's levels as CSV text in memory and leaves the writing to the caller. The rows
 * follow the order of the runs and levels as given, without sorting, and their fields must stay in
 * step with the columns of CsvHeader.
 */
#include "app/balance/BalanceCsv.h"

#include <cstdio>
#include <sstream>

namespace App::Balance {

std::string CsvHeader() {
  return "level,seed,moneyAfter,moneyEarned,rolls,obstaclesBroken,stack,heightLevel,heightCost,helmetLevel,helmetCost,"
         "earningLevel,earningCost,duration,success";
}

std::string PolicyCsv(const PolicyResult& policy) {
  std::ostringstream csv;
  csv << CsvHeader() << "\n";
  for (const RunResult& run : policy.runs)
    for (const LevelRow& r : run.levels) {
      char duration[32];
      // Fixed notation keeps three decimals at any length. The stream's default of six significant
      // digits would turn 1234.5678 into 1234.57 instead of 1234.568.
      std::snprintf(duration, sizeof duration, "%.3f", r.duration);
      const UpgradeState& u = r.upgrades;
      // A level whose panel never closed has no money after it: the cell stays empty.
      csv << r.index << "," << r.seed << "," << (r.moneyAfter ? std::to_string(*r.moneyAfter) : "") << ","
          << r.moneyEarned << "," << r.rolls << "," << r.obstaclesBroken << "," << r.stack << "," << u.heightLevel << ","
          << u.heightCost << "," << u.helmetLevel << "," << u.helmetCost << "," << u.earningLevel << "," << u.earningCost
          << "," << duration << "," << (r.success ? "true" : "false") << "\n";
    }
  return csv.str();
}

}  // namespace App::Balance
