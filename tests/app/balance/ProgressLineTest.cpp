// The progress line's text: the totals per policy and the estimate of the time left from the
// pace so far.
#include <gtest/gtest.h>

#include "app/balance/ProgressLine.h"

namespace {

using App::Balance::ProgressLine;

TEST(ProgressLine, CountsPerPolicyAndEstimatesTheRestFromThePaceSoFar) {
  const std::vector<std::string> groups{"none", "cheapest"};
  struct Case {
    std::vector<int> done;
    double elapsed;
    const char* expected;
  } const cases[] = {
      {{0, 0}, 3, "balance: levels 0/200 (0%) | none 0/100 | cheapest 0/100 | 0:03 elapsed, estimating"},
      {{40, 10}, 30, "balance: levels 50/200 (25%) | none 40/100 | cheapest 10/100 | 0:30 elapsed, about 1:30 left"},
      {{100, 100}, 125, "balance: levels 200/200 (100%) | none 100/100 | cheapest 100/100 | 2:05 elapsed, done"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressLine::Text(groups, c.done, 100, c.elapsed), c.expected);
}

}  // namespace
