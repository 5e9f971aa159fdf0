// summary.json: the findings first, then how the run was made, the workers, and each policy's
// totals ranked by the money it earned.
#pragma once

#include <string>

#include "app/balance/BalanceData.h"
#include "app/balance/BalanceOptions.h"

namespace App::Balance {

struct WorkerLine {
  std::string name, policy;
  std::uint64_t seed = 0;
  WorkerOutcome outcome;
  int levelsPlayed = 0;
  std::string command;  // the worker's command line, to replay it by hand
};

std::string SummaryJson(const BalanceOptions& options, const BalanceData& data, const std::vector<WorkerLine>& workers);

// The policies by mean money earned over a run, best first (indices into data.policies).
std::vector<size_t> RankByEarnings(const BalanceData& data);

}  // namespace App::Balance
