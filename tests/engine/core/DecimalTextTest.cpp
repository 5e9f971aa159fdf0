#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace NF = Engine::NumberFormat;

namespace {

// Text the services and options store or are given, and the edges of from_chars's grammar.
const char* const TEXTS[] = {
    // stored and authored values
    "0", "-0", "1", "105", "0.1", "2.675", "0.30000000000000004", "1e-05", "1e+20", "12.5",
    "-3.4028235e+38", "3.4028235e+38", "0.0099999998", "1234567.875", "4.9406564584124654e-324",
    "2.2250738585072014e-308", "1.7976931348623157e+308", "0.01", "0.05", "0.125", "99.99",
    "123456789012345678901234567890", "0.000000000000000000001", ".5", "5.",
    // specials in any case
    "inf", "-Infinity", "INF", "nan", "NaN", "nan(12)", "nan(",
    // prefixes and refusals
    "1e", "1e+", "1.5e3x", "12|0.5", "0x10", "+1", " 1", ".", "-", "", "e5", "infx", "1.2.3",
    // out of range: too large, or a nonzero value that rounds to zero
    "1e400", "-1e400", "1e-400", "1e-46", "2e-320", "1e-40",
};

}  // namespace

// The parser replaces std::from_chars wherever stored text becomes a number: for every text it
// must consume the same characters, report the same error and give the same bits.
TEST(ParseDecimal, AgreesWithTheStandardLibraryOnEveryText) {
  for (const char* text : TEXTS) {
    const char* last = text + std::strlen(text);
    double want = -7, got = -7;
    const auto w = std::from_chars(text, last, want);
    const auto g = NF::ParseDecimal(text, last, got);
    EXPECT_EQ(g.ec, w.ec) << "double " << text;
    EXPECT_EQ(g.ptr - text, w.ptr - text) << "double " << text;
    if (!std::isnan(want)) EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << text;
    else EXPECT_TRUE(std::isnan(got)) << text;

    float wantF = -7, gotF = -7;
    const auto wf = std::from_chars(text, last, wantF);
    const auto gf = NF::ParseDecimal(text, last, gotF);
    EXPECT_EQ(gf.ec, wf.ec) << "float " << text;
    EXPECT_EQ(gf.ptr - text, wf.ptr - text) << "float " << text;
    if (!std::isnan(wantF)) EXPECT_EQ(std::bit_cast<std::uint32_t>(gotF), std::bit_cast<std::uint32_t>(wantF)) << text;
    else EXPECT_TRUE(std::isnan(gotF)) << text;
  }
}

// The values themselves, so a platform without the standard parser is held to the same table.
TEST(ParseDecimal, GivesTheValuesTheServicesRelyOn) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"0.1", 0.1}, {"2.675", 2.675}, {"1e-05", 1e-05}, {"-12.5", -12.5}, {"105", 105.0}};
  for (const auto& c : cases) {
    double v = 0;
    const auto r = NF::ParseDecimal(c.text, c.text + std::strlen(c.text), v);
    EXPECT_EQ(r.ec, std::errc()) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

namespace {

template <typename T>
std::string StandardText(T value, bool scientific) {
  char buffer[64];
  const auto r = scientific ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

template <typename T>
std::string OurText(T value, bool scientific) {
  char buffer[64];
  const auto r = scientific ? NF::FormatShortestScientific(buffer, buffer + sizeof buffer, value)
                            : NF::FormatShortest(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace

// Numbers are written for the store, the records and the screen through this formatter: it
// must give the standard library's text for the table's edges and for values of every size.
TEST(FormatShortest, WritesTheStandardLibrarysText) {
  std::vector<double> doubles = {0.1, 2.675, 1.0 / 3.0, 1e20, 1e15, 1e16, 123456789012345680.0, 5e-324,
                                 -123.456, 0.0, -0.0, 1e-5, 0.0001, 0.000123, 100.0, 1e21, 1e-7,
                                 1.7976931348623157e308, 2.2250738585072014e-308, 0.30000000000000004};
  std::vector<float> floats = {0.1f, 2.675f, 1e20f, 16777216.0f, 3.4028235e38f, 1e-45f, -0.0f, 0.0099999998f, 12.5f};
  // Values of every magnitude, from a fixed stream of bit patterns.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 4000; ++i) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double d = std::bit_cast<double>(state);
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 11));
    if (std::isfinite(d)) doubles.push_back(d);
    if (std::isfinite(f)) floats.push_back(f);
  }
  for (bool scientific : {false, true}) {
    for (double d : doubles) ASSERT_EQ(OurText(d, scientific), StandardText(d, scientific)) << scientific;
    for (float f : floats) ASSERT_EQ(OurText(f, scientific), StandardText(f, scientific)) << scientific;
  }
  for (double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(OurText(special, false), StandardText(special, false));
}
