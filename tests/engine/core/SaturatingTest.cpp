// Counts stop at the 32-bit limits instead of wrapping into the other sign.
#include "engine/core/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Engine {
namespace {

TEST(SaturatingAdd, StopsAtTheLimitsAndAddsExactlyInside) {
  constexpr std::int32_t top = 2147483647;
  constexpr std::int32_t bottom = -2147483647 - 1;
  struct Case {
    std::int32_t a;
    std::int64_t b;
    std::int32_t sum;
  };
  for (const Case& c : {Case{top, 1, top}, Case{bottom, -1, bottom}, Case{0, std::int64_t{1} << 40, top},
                        Case{top, -1, top - 1}, Case{-5, 12, 7}})
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace Engine
