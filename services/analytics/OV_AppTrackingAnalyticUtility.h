// The service layer's way to app tracking: events by token, and the ad goals. Every ad about to
// be shown adds its points; each goal's event goes once in a lifetime, in order, when the points
// reach its threshold. Counters, points and the next goal persist in the store.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Ostravane::Production {

struct OV_AppTrackingConfig;

class OV_AppTrackingAnalyticUtility {
 public:
  enum class AppTrackingAdGoalEventType { AD_Goal_1 = 0, AD_Goal_2 = 1, AD_Goal_3 = 2 };

  static void SendAppTrackingAnalyticEvent(const std::string& eventToken, bool withGameProgressTracing,
                                           const std::vector<std::pair<std::string, std::string>>& parameters);
  static void SetInterstitialAdCount();
  static void SetRewardedAdCount();

  // Store-backed: read and written on every access.
  static int OV_AD_INT_COUNT();
  static int OV_AD_REW_COUNT();
  static int AppTrackingAdGoalIndex();
  static int AppTrackingAdGoalPoints();

 private:
  static const OV_AppTrackingConfig& Config();
  static std::string GoalToken(AppTrackingAdGoalEventType goal);
  static void CheckGoals();
};

}  // namespace Tarnwick::Ostravane::Production
