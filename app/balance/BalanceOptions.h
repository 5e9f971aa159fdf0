// The command line of `ketterfall balance`, parsed here rather than with the game's options: it
// shares none of them but --levels and --hold, and those mean "per worker" here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/BalancePolicy.h"

namespace App::Balance {

struct BalanceOptions {
  int levels = 50;               // levels each worker plays
  int runs = 3;                  // workers per policy, seeds seed, seed + 1, ...
  double hold = 2.5;             // autoplay's hold, seconds
  bool holdUntilImpact = false;  // instead: through the fall, released just before the impact
  int jobs = 1;                  // workers at once
  std::uint64_t seed = 1;        // the first run's seed
  std::optional<double> maxSeconds;  // per worker; by default from the levels asked
  std::filesystem::path out;
  std::vector<Policy> policies;  // the ones asked for, in the authored order
  bool help = false;
};

struct BalanceParse {
  BalanceOptions options;
  std::string error;  // one line; empty when the arguments are good
  bool Ok() const { return error.empty(); }
};

// `args` are the arguments after "balance". Defaults come from content/data/balance.json and the
// machine's core count.
BalanceParse ParseBalanceArguments(const std::vector<std::string>& args);
std::string BalanceUsageText();

}  // namespace App::Balance
