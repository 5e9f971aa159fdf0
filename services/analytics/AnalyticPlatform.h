// FIXME: smallest body until analytics lands
#pragma once

#include <cstdint>

namespace Tarnwick::Ostravane::Production {

enum class AnalyticPlatform : std::int32_t { GameAnalytics = 0, Firebase = 1, Facebook = 2 };

}  // namespace Tarnwick::Ostravane::Production
