/*
 * Sends app-tracking events by token and turns shown ads into goal events. Each ad raises its own
 * counter and the shared points in the preferences, then CheckGoals compares the points with the
 * configured thresholds. The stored goal index names the next goal to send, so progress carries
 * over between launches. Goal events take the same guarded sending path as all others, which logs
 * failures and does not throw them on.
 */
#include "services/analytics/OV_AppTrackingAnalyticUtility.h"

#include "engine/prefs/Prefs.h"
#include "services/analytics/OV_AppTrackingConfig.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

constexpr const char* INT_COUNT_KEY = "OV_AD_INT_COUNT";
constexpr const char* REW_COUNT_KEY = "OV_AD_REW_COUNT";
constexpr const char* GOAL_INDEX_KEY = "AppTrackingAdGoalIndex";
constexpr const char* GOAL_POINTS_KEY = "AppTrackingAdGoalPoints";

// A key not stored yet counts as 0.
void Add(const char* key, int amount) { Engine::Prefs::SetInt(key, Engine::Prefs::GetInt(key, 0) + amount); }

}  // namespace

int OV_AppTrackingAnalyticUtility::OV_AD_INT_COUNT() { return Engine::Prefs::GetInt(INT_COUNT_KEY, 0); }
int OV_AppTrackingAnalyticUtility::OV_AD_REW_COUNT() { return Engine::Prefs::GetInt(REW_COUNT_KEY, 0); }
int OV_AppTrackingAnalyticUtility::AppTrackingAdGoalIndex() { return Engine::Prefs::GetInt(GOAL_INDEX_KEY, 0); }
int OV_AppTrackingAnalyticUtility::AppTrackingAdGoalPoints() { return Engine::Prefs::GetInt(GOAL_POINTS_KEY, 0); }

// Without a hub this gives an empty configuration: ads are still counted, but they earn 0 points
// and there are no thresholds to reach. It is static so that the returned reference stays valid.
const OV_AppTrackingConfig& OV_AppTrackingAnalyticUtility::Config() {
  static const OV_AppTrackingConfig none;
  const Ostravane* hub = Ostravane::Instance();
  return hub ? hub->OV_AppTrackingConfig : none;
}

std::string OV_AppTrackingAnalyticUtility::GoalToken(AppTrackingAdGoalEventType goal) {
  const auto& config = Config();
  switch (goal) {
    case AppTrackingAdGoalEventType::AD_Goal_1: return config.AdGoal1ID;
    case AppTrackingAdGoalEventType::AD_Goal_2: return config.AdGoal2ID;
    case AppTrackingAdGoalEventType::AD_Goal_3: return config.AdGoal3ID;
  }
  // An empty token is caught and logged by SendAppTrackingAnalyticEvent.
  return "";
}

void OV_AppTrackingAnalyticUtility::SendAppTrackingAnalyticEvent(
    const std::string& eventToken, bool withGameProgressTracing,
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (eventToken.empty()) {
    OstravaneLogger::LogError("Send App Tracking Analytic error \"EVENT TOKEN IS EMPTY\" - while sending " + eventToken);
    return;
  }
  try {
    AppTrackingEvent event(eventToken);
    for (const auto& [key, value] : parameters) event.addCallbackParameter(key, value);
    Ostravane::AppTrackingManager().TrackEvent(event, withGameProgressTracing);
  } catch (const std::exception&) {
    OstravaneLogger::LogError("Send App Tracking Analytic exception - while sending " + eventToken);
  }
}

void OV_AppTrackingAnalyticUtility::SetInterstitialAdCount() {
  Add(INT_COUNT_KEY, 1);
  // Points must be added before CheckGoals reads them back, or the ad that reaches a threshold
  // would not trigger its goal.
  Add(GOAL_POINTS_KEY, Config().InterstitialPoint);
  CheckGoals();
}

void OV_AppTrackingAnalyticUtility::SetRewardedAdCount() {
  Add(REW_COUNT_KEY, 1);
  Add(GOAL_POINTS_KEY, Config().RewardedPoint);
  CheckGoals();
}

void OV_AppTrackingAnalyticUtility::CheckGoals() {
  const auto& thresholds = Config().GoalThresholdArray;
  // There are tokens for three goals only, so further thresholds are ignored.
  const int goals = std::min<int>(static_cast<int>(thresholds.size()), 3);
  // Several goals can go in one call. With thresholds 10 and 30 and the index at 0, 12 points send
  // the first goal and leave the index at 1; a jump to 35 would send both. The test for index >= 0
  // keeps a negative stored value away from the array.
  for (int index = AppTrackingAdGoalIndex(); index >= 0 && index < goals; ++index) {
    if (AppTrackingAdGoalPoints() < thresholds[static_cast<std::size_t>(index)]) continue;
    SendAppTrackingAnalyticEvent(GoalToken(static_cast<AppTrackingAdGoalEventType>(index)), false, {});
    // The index moves on whatever became of the send, since errors are swallowed there, so a goal
    // is not tried again.
    Add(GOAL_INDEX_KEY, 1);
  }
}

}  // namespace Tarnwick::Ostravane::Production
