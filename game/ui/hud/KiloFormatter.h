// A compact, dot-separated number text for counters and prices: 1.234, 15.3K, 2.1B, 1T.
#pragma once

#include <cstdint>
#include <string>

namespace Game::Scripts::Extensions {

class KiloFormatter {
 public:
  // Up to 9999 in full with "." grouping; above that one decimal, truncated, and K, M or B
  // (everything past 999999999 reads as billions).
  static std::string KiloFormat(std::int32_t num);
  // The same, with T for everything past 999999999999.
  static std::string KiloFormat(std::int64_t num);
};

}  // namespace Game::Scripts::Extensions
