// The buying policies the economy report compares, as authored in content/data/balance.json: each
// is a name, a label for the charts, its colour and the autoplay options it plays with.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace App::Balance {

struct Policy {
  std::string name;   // e.g. "earning-first"; names the CSV file and the workers
  std::string label;  // e.g. "Earning first"
  std::vector<std::string> buy;  // --buy, in priority order
  std::string buyPolicy;         // --buy-policy; empty for the default (priority)
  Engine::Color colour{0.3f, 0.3f, 0.3f, 1};

  // The autoplay arguments of a worker playing this policy ("--buy", "Earning,Height", ...).
  std::vector<std::string> AutoplayArguments() const;
  // How a person reads it: "buys Earning, then Height, then Helmet", "buys nothing", ...
  std::string Description() const;
};

// The authored policies, in the order the report lists them. Entries with an unknown upgrade or
// buy policy are left out with a warning.
std::vector<Policy> AuthoredPolicies();

}  // namespace App::Balance
