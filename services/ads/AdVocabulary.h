// Words of the ad vocabulary the manager's own logic does not use, kept for callers that place
// or size ad views.
#pragma once

#include <cstdint>

namespace Tarnwick::Ostravane::Production {

enum class AdPosition : std::int32_t {
  TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, BottomLeft = 4, BottomCenter = 5, BottomRight = 6
};

enum class MaxAdSize : std::int32_t {
  Width300Height50 = 0, Width300Height250 = 1, Width320Height50 = 2, Width336Height280 = 3,
  Width468Height60 = 4, Width728Height90 = 5, Width970Height90 = 6, Width970Height250 = 7,
  ScreenWidthHeight50 = 8, ScreenWidthHeight90 = 9, ScreenWidthHeight250 = 10, ScreenWidthHeight280 = 11
};

}  // namespace Tarnwick::Ostravane::Production
