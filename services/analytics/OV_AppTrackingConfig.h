// The ad-goal tokens and points and the remote-config token (authored in
// content/data/services.json). Thresholds ascend, one per goal, at most three.
#pragma once

#include <string>
#include <vector>

namespace Tarnwick::Ostravane::Production {

struct OV_AppTrackingConfig {
  std::string AdGoal1ID;
  std::string AdGoal2ID;
  std::string AdGoal3ID;
  std::string RemoteConfigToken;
  int InterstitialPoint = 0;
  int RewardedPoint = 0;
  std::vector<int> GoalThresholdArray;
};

}  // namespace Tarnwick::Ostravane::Production
