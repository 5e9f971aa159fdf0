// The texts of the ad reports: numbers as the receiving services expect them, and the parameter
// lists of the app-tracking events in their order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::Ostravane::Production::AdReportTexts {

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string TwoDecimals(double value);   // "0.00"
std::string General(double value);       // shortest text that reads back as the same number
std::string SixDecimals(double value);   // "0.000000"

// The app-tracking opportunity event's parameters.
Pairs OpportunityParameters(const std::string& measureKey, float seconds, const std::string& status);

struct ShowTrackingValues {
  std::string adUnitId, networkPlacement;
  float responseTime = -1;
  std::string waterfallName, wfTestName;
  float networkResponseTime = -1;
  int precisionType = 3, revenue = 0, conversionValue = 0;
  double estValue = -1;
  int undisclosed = 0, formatIssue = 0, showCount = 0;
  bool inFirstDay = false;
  std::string userLTV;
};
// The app-tracking show event's callback parameters.
Pairs ShowTrackingParameters(const ShowTrackingValues& v);

}  // namespace Tarnwick::Ostravane::Production::AdReportTexts
