/*
 * Pins down how numbers become text: fixed patterns, shortest round-trip text, composite strings
 * with placeholders, grouped thousands and booleans. Rounding starts from the shortest decimal
 * text of the value, not from its binary expansion, and ties go away from zero. For that reason
 * floats and doubles are tested apart, since the same digits are stored differently in each.
 * Malformed patterns and placeholders must throw `std::invalid_argument`, and the output must not
 * change with the process locale.
 */
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace NF = Engine::NumberFormat;

namespace {

// One row of the table: `value` formatted with `pattern` must give exactly `expected`.
struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

}  // namespace

TEST(NumberFormat, PatternsRoundTheDecimalTextHalfAwayFromZero) {
  const PatternCase cases[] = {
      {0.125, "0.00", "0.13"},        // an exact binary tie
      {2.675, "0.00", "2.68"},        // stored as 2.67499999...: the decimal text is the tie
      {-0.125, "0.00", "-0.13"},      // away from zero on the negative side too
      {1.005, "0.00", "1.01"},
      {0.124999, "0.00", "0.12"},
      {9.995, "0.00", "10.00"},       // carry into a new integer digit
      {-0.001, "0.00", "0.00"},       // rounds to zero: no minus sign
      {0.0, "0.00", "0.00"},
      {1234.5, "0", "1235"},
      {-2.5, "0", "-3"},
      {0.0000005, "0.000000", "0.000001"},
      {0.00000049, "0.000000", "0.000000"},
      {123.4567895, "0.000000", "123.456790"},
      {1e20, "0.00", "100000000000000000000.00"},
      {3.14159, "00.0", "03.1"},
      {0.5, ".00", ".50"},
  };
  for (const auto& c : cases) EXPECT_EQ(NF::Pattern(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, FloatsRoundFromTheirOwnShortestText) {
  // 2.675f is 2.6749999523... as a double; its float text "2.675" is what rounds.
  EXPECT_EQ(NF::Fixed(2.675f, 2), "2.68");
  // 0.125 is exact in binary, so this is a true tie, and it goes up to 0.13 where rounding to even
  // would give 0.12.
  EXPECT_EQ(NF::Fixed(0.125f, 2), "0.13");
  EXPECT_EQ(NF::Fixed(0.1f, 6), "0.100000");
}

TEST(NumberFormat, IntegerPatternsZeroPadAfterTheSign) {
  // The zeros count digits only: -1 with four of them becomes a sign plus "0001", five characters
  // in all.
  EXPECT_EQ(NF::Pattern(-1, "0000"), "-0001");
  EXPECT_EQ(NF::Pattern(42, "0000"), "0042");
  EXPECT_EQ(NF::Pattern(123456, "0000"), "123456");
  // The smallest 64-bit value has no positive counterpart in its own type, so simply negating it
  // to get the digits would overflow.
  EXPECT_EQ(NF::Pattern(std::numeric_limits<std::int64_t>::min(), "0"), "-9223372036854775808");
  EXPECT_EQ(NF::Pattern(7, "0.00"), "7.00");
}

TEST(NumberFormat, UnknownPatternsAreRefused) {
  // A pattern needs at least one digit place, and a decimal point must be followed by one.
  // Grouping, optional digits, named formats and trailing text are refused rather than ignored.
  for (const char* bad : {"", "0.", "#.##", "0,000", "N2", "0.0x"})
    EXPECT_THROW(NF::Pattern(1.0, bad), std::invalid_argument) << bad;
}

TEST(NumberFormat, ShortestTextReadsBackToTheSameValue) {
  // The list includes 5e-324, the smallest positive double, and 1/3, which has no finite decimal
  // form.
  for (double v : {0.1, 2.675, 1.0 / 3.0, 1e20, 5e-324, -123.456, 0.0}) {
    const std::string text = NF::Shortest(v);
    double back = 0;
    // `from_chars` does not use the locale, so the check reads the text the same way on any
    // machine.
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, v) << text;
  }
  EXPECT_EQ(NF::Shortest(0.1), "0.1");
  EXPECT_EQ(NF::Shortest(0.1f), "0.1");  // not 0.100000001490116
  EXPECT_EQ(NF::Shortest(std::nan("")), "NaN");
  EXPECT_EQ(NF::Shortest(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(NumberFormat, BoolsAreCapitalised) {
  EXPECT_EQ(NF::Bool(true), "True");
  EXPECT_EQ(NF::Bool(false), "False");
}

TEST(NumberFormat, CompositeFillsEveryPlaceholderOfTheArgument) {
  EXPECT_EQ(NF::Composite("{0:0.00}ft.", 0.125f), "0.13ft.");
  // Both placeholders refer to the same argument: the bare one gives the shortest text, the other
  // rounds 2.5 to 3.
  EXPECT_EQ(NF::Composite("{0} = {0:0}", 2.5), "2.5 = 3");
  // Doubled braces stand for literal ones. The outer pairs become "{" and "}", and the inner
  // placeholder turns 1.25 into 1.3.
  EXPECT_EQ(NF::Composite("{{{0:0.0}}}", 1.25), "{1.3}");
  // Refused in turn: an index beyond the single argument, an unknown pattern, a placeholder left
  // open and a lone closing brace.
  for (const char* bad : {"{1}", "{0:x}", "{0", "}"}) EXPECT_THROW(NF::Composite(bad, 1.0), std::invalid_argument) << bad;
}

TEST(NumberFormat, GroupsThousandsWithTheSeparatorAsked) {
  EXPECT_EQ(NF::GroupThousands(0), "0");
  EXPECT_EQ(NF::GroupThousands(999), "999");
  EXPECT_EQ(NF::GroupThousands(1000), "1,000");
  EXPECT_EQ(NF::GroupThousands(-1234567), "-1,234,567");
  // Again the value whose magnitude does not fit its signed type; all 19 digits must still be
  // grouped.
  EXPECT_EQ(NF::GroupThousands(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(NF::GroupThousands(std::uint64_t{1234567}, '.'), "1.234.567");
}

TEST(NumberFormat, OutputIgnoresTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one; the C locale otherwise still runs
  // the same checks.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    if (std::setlocale(LC_ALL, name)) break;
  const std::string fixed = NF::Fixed(1234.5, 2);
  const std::string shortest = NF::Shortest(0.5);
  // The locale belongs to the whole process, so it is put back before the expectations run and
  // later tests are not affected.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(fixed, "1234.50");
  EXPECT_EQ(shortest, "0.5");
}
