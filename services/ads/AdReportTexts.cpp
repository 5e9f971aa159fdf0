#include "services/ads/AdReportTexts.h"

#include <charconv>
#include <cstdio>

#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production::AdReportTexts {

std::string TwoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

std::string General(double value) {
  char text[64];
  const auto [end, ec] = Engine::NumberFormat::FormatShortest(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

Pairs OpportunityParameters(const std::string& measureKey, float seconds, const std::string& status) {
  return {{measureKey, TwoDecimals(seconds)}, {"status", status}};
}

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
