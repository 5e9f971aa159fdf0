/*
 * Turns the values of an ad report into text and arranges them as ordered key and value pairs,
 * which the ad manager's reporting code passes to app tracking.
 */
#include "services/ads/AdReportTexts.h"

#include "engine/core/NumberFormat.h"

namespace Tarnwick::Ostravane::Production::AdReportTexts {

// Through the project's formatting, so a value reads the same here as in the user properties.
std::string TwoDecimals(double value) { return Engine::NumberFormat::Fixed(value, 2); }
std::string SixDecimals(double value) { return Engine::NumberFormat::Fixed(value, 6); }
std::string General(double value) { return Engine::NumberFormat::Shortest(value); }

// The measure's name is itself the key: "first", 40 and "showed" give first=40.00 and
// status=showed.
Pairs OpportunityParameters(const std::string& measureKey, float seconds, const std::string& status) {
  return {{measureKey, TwoDecimals(seconds)}, {"status", status}};
}

// The mediation name and "item" are fixed texts. Times get two decimals, while the estimated value
// keeps its shortest exact form, so small amounts are not rounded to 0.00.
Pairs ShowTrackingParameters(const ShowTrackingValues& v) {
  return {{"med", "applovin"},
          {"adUnit", v.adUnitId},
          {"item", "na"},
          {"netPlace", v.networkPlacement},
          {"WfName", v.waterfallName},
          {"WfTestName", v.wfTestName},
          {"respT", TwoDecimals(v.responseTime)},
          {"netRespT", TwoDecimals(v.networkResponseTime)},
          {"precType", std::to_string(v.precisionType)},
          {"rev", std::to_string(v.revenue)},
          {"conValue", std::to_string(v.conversionValue)},
          {"EstValue", General(v.estValue)},
          {"Undisclosed", std::to_string(v.undisclosed)},
          {"FormatIssue", std::to_string(v.formatIssue)},
          {"ShowOrder", std::to_string(v.showCount)},
          {"InFirstDay", v.inFirstDay ? "True" : "False"},
          {"UserLTV", v.userLTV}};
}

}  // namespace Tarnwick::Ostravane::Production::AdReportTexts
