/*
 * Turns ad events and request states into the text used in analytics, by looking the enum value up
 * in a table and joining the two parts with an underscore.
 */
#include "services/ads/AdAnalyticEvents.h"

namespace Tarnwick::Ostravane::Production {

const char* Name(AdAnalyticEvents event) {
  // The order must match the enum's values, since the value is the index.
  static const char* const names[] = {"AD_INT_REQ",       "AD_INT_SHOW",       "AD_INT_TIMEOUT", "AD_REW_REQ",
                                      "AD_REW_SHOW",      "AD_REW_TIMEOUT",    "AD_BANNER_REQ",  "AD_BANNER_SHOW",
                                      "AD_INT_START",     "AD_REW_START",      "AD_INT_START_FAIL",
                                      "AD_REW_START_FAIL", "AD_INT_OPP",       "AD_REW_OPP",     "AD_INT_EOPP"};
  // A negative value becomes a huge index here, so the range check below answers it with "".
  const auto i = static_cast<std::size_t>(event);
  return i < std::size(names) ? names[i] : "";
}

const char* Name(AdRequestStatus status) {
  static const char* const names[] = {"NONE", "REQUESTING", "NO_FILL", "FILLED", "ERROR"};
  const auto i = static_cast<std::size_t>(status);
  return i < std::size(names) ? names[i] : "";
}

std::string EventName(AdAnalyticEvents event, AdRequestStatus status) {
  return std::string(Name(event)) + "_" + Name(status);
}

}  // namespace Tarnwick::Ostravane::Production
