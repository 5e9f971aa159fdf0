// The compact number text: grouped digits up to 9999, then one truncated decimal and a suffix.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/ui/hud/KiloFormatter.h"

namespace {

using Game::Scripts::Extensions::KiloFormatter;

// Feeds fixed pairs of number and expected text through the compact formatter, once with 32-bit
// and once with 64-bit values. Each pair becomes its own test, so a failure points to one number.
// The pairs sit mostly at the edges where the text changes form and at the limits of each type.
struct Case32 {
  std::int32_t num;
  const char* text;
};

class KiloFormat32 : public ::testing::TestWithParam<Case32> {};

TEST_P(KiloFormat32, WritesTheCompactText) { EXPECT_EQ(KiloFormatter::KiloFormat(GetParam().num), GetParam().text); }

// The decimal is cut, not rounded: 15999 is 15.999 thousand and gives 15.9K, and 999999 stays
// 999.9K instead of becoming 1M. A decimal of zero is dropped, so 10000 gives 10K. Negative
// numbers follow the same steps behind a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, KiloFormat32,
    ::testing::Values(Case32{0, "0"}, Case32{999, "999"}, Case32{1234, "1.234"}, Case32{9999, "9.999"},
                      Case32{-512, "-512"}, Case32{-9999, "-9.999"}, Case32{10000, "10K"}, Case32{15000, "15K"},
                      Case32{15390, "15.3K"}, Case32{15999, "15.9K"}, Case32{999999, "999.9K"},
                      Case32{1000000, "1M"}, Case32{1250000, "1.2M"}, Case32{999999999, "999.9M"},
                      Case32{1000000000, "1B"}, Case32{2147483647, "2.1B"}, Case32{-25000, "-25K"},
                      Case32{-10000, "-10K"}, Case32{-1999999, "-1.9M"},
                      // The magnitude of the most negative value does not fit its own type.
                      Case32{std::numeric_limits<std::int32_t>::min(), "-2.1B"}));

// A type of its own, so that the formatter is called with a 64-bit argument even for values that
// would fit in 32 bits.
struct Case64 {
  std::int64_t num;
  const char* text;
};

class KiloFormat64 : public ::testing::TestWithParam<Case64> {};

TEST_P(KiloFormat64, WritesTheCompactText) { EXPECT_EQ(KiloFormatter::KiloFormat(GetParam().num), GetParam().text); }

// T is the largest suffix, so bigger numbers only grow more digits in front of it. The 64-bit
// maximum is about 9223372.04 trillion; its first decimal is 0 and is dropped, leaving 9223372T.
INSTANTIATE_TEST_SUITE_P(
    Examples, KiloFormat64,
    ::testing::Values(Case64{9999, "9.999"}, Case64{15390, "15.3K"}, Case64{2147483647, "2.1B"},
                      Case64{999999999999, "999.9B"}, Case64{1000000000000, "1T"}, Case64{1550000000000, "1.5T"},
                      Case64{-25000000000000, "-25T"},
                      Case64{std::numeric_limits<std::int64_t>::max(), "9223372T"},
                      Case64{std::numeric_limits<std::int64_t>::min(), "-9223372T"}));

}  // namespace
