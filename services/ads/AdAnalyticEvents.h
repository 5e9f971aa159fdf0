// The stems of the ad events and the states of a request; combined names are "<stem>_<state>".
#pragma once

#include <cstdint>
#include <string>

namespace Tarnwick::Ostravane::Production {

enum class AdAnalyticEvents : std::int32_t {
  AD_INT_REQ = 0, AD_INT_SHOW = 1, AD_INT_TIMEOUT = 2, AD_REW_REQ = 3, AD_REW_SHOW = 4, AD_REW_TIMEOUT = 5,
  AD_BANNER_REQ = 6, AD_BANNER_SHOW = 7, AD_INT_START = 8, AD_REW_START = 9, AD_INT_START_FAIL = 10,
  AD_REW_START_FAIL = 11, AD_INT_OPP = 12, AD_REW_OPP = 13, AD_INT_EOPP = 14
};

enum class AdRequestStatus : std::int32_t { NONE = 0, REQUESTING = 1, NO_FILL = 2, FILLED = 3, ERROR = 4 };

const char* Name(AdAnalyticEvents event);
const char* Name(AdRequestStatus status);
// "<stem>_<state>", e.g. "AD_INT_REQ_ERROR".
std::string EventName(AdAnalyticEvents event, AdRequestStatus status);

}  // namespace Tarnwick::Ostravane::Production
