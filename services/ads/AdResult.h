// How a shown interstitial or rewarded ad ended.
#pragma once

#include <cstdint>

namespace Tarnwick::Ostravane::Production {

enum class AdResult : std::int32_t { NONE = 0, CLOSE = 1, ERROR = 2, REWARD = 3 };

}  // namespace Tarnwick::Ostravane::Production
