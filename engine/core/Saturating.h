// Counts held within the 32-bit range: money or a level count past the top would otherwise
// read back as a negative number.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Engine {

// a + b, clamped to the 32-bit range.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace Engine
