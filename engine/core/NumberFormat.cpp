/*
 * Turns numbers into text with "." as the decimal point: shortest form, fixed decimals, zero
 * patterns such as "00.0", placeholders inside a format string, and grouped thousands. Fixed and
 * patterned floating-point output works on the digits of the shortest text rather than on the
 * binary value, so rounding is plain string arithmetic. Float and double keep separate
 * instantiations throughout, because widening a float first would bring out digits its own
 * shortest form lacks. Negative decimal counts and malformed patterns or formats throw
 * std::invalid_argument.
 */
#include "engine/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/DecimalText.h"

namespace Engine::NumberFormat {

namespace {

template <typename T>
std::string ShortestOf(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  char buffer[64];
  const auto result = FormatShortest(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The decimal digits of |value| and where its point goes: |value| = 0.DIGITS x 10^pointAt.
struct Decimal {
  std::string digits;
  int pointAt = 0;
};

// Expects a finite value, as the text of NaN or infinity has no exponent to parse; FixedOf filters
// those out first. The sign is dropped here and put back by FixedOf.
template <typename T>
Decimal DecimalOf(T value) {
  char buffer[64];
  const auto result = FormatShortestScientific(buffer, buffer + sizeof buffer, std::fabs(value));
  const std::string text(buffer, result.ptr);  // "d.ddde+XX", shortest round trip
  const std::size_t e = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits.push_back(text[i]);
  // The exponent counts from after the first digit, pointAt from before it, hence the + 1: 12.5
  // reads "1.25e+01" and gives digits "125" with pointAt 2.
  d.pointAt = std::stoi(text.substr(e + 1)) + 1;
  return d;
}

template <typename T>
std::string FixedOf(T value, int decimals, int minIntegerDigits) {
  if (decimals < 0) throw std::invalid_argument("NumberFormat: negative decimal count");
  if (std::isnan(value) || std::isinf(value)) return ShortestOf(value);
  Decimal d = DecimalOf(value);
  std::string s = d.digits;
  int intLen = d.pointAt;
  // Values below 1 get leading zeros so that one integer digit exists: 0.05 has digits "5" and
  // pointAt -1, and becomes "005" with intLen 1.
  if (intLen <= 0) {
    s.insert(0, static_cast<std::size_t>(1 - intLen), '0');
    intLen = 1;
  }
  const std::size_t keep = static_cast<std::size_t>(intLen) + static_cast<std::size_t>(decimals);
  if (s.size() < keep) s.append(keep - s.size(), '0');
  // Half away from zero on the magnitude: the first dropped digit decides, a 5 rounds up.
  const bool roundUp = s.size() > keep && s[keep] >= '5';
  s.resize(keep);
  // The carry runs left through the nines. For 9.96 with one decimal, "99" is kept and turns into
  // "00"; running off the front inserts a 1 and widens the integer part, giving "10.0".
  if (roundUp) {
    std::size_t i = keep;
    while (i > 0) {
      --i;
      if (s[i] == '9') {
        s[i] = '0';
      } else {
        ++s[i];
        break;
      }
      if (i == 0) {
        s.insert(s.begin(), '1');
        ++intLen;
      }
    }
  }
  std::string integer = s.substr(0, static_cast<std::size_t>(intLen));
  const std::string fraction = s.substr(static_cast<std::size_t>(intLen));
  // Leading zeros are stripped before padding, so minIntegerDigits alone decides whether a zero
  // integer part shows: 0.5 with one decimal is "0.5" for a minimum of 1 and ".5" for 0.
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
  const std::size_t minDigits = static_cast<std::size_t>(std::max(minIntegerDigits, 0));
  if (integer.size() < minDigits) integer.insert(0, minDigits - integer.size(), '0');
  // Checked after rounding, so that -0.04 with one decimal gives "0.0" and not "-0.0".
  const bool isZero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !isZero) ? "-" : "";
  out += integer;
  if (decimals > 0) out += "." + fraction;
  return out;
}

struct ParsedPattern {
  int integerDigits = 0;
  int decimals = 0;
};

// Accepts only zeros with at most one point, and digits must follow the point: "00.0" gives 2 and
// 1, ".0" gives 0 and 1, while "" and "0." throw.
ParsedPattern Parse(std::string_view pattern) {
  ParsedPattern p;
  const std::size_t dot = pattern.find('.');
  const std::string_view integer = pattern.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  const auto allZeros = [](std::string_view part) { return part.find_first_not_of('0') == std::string_view::npos; };
  if (pattern.empty() || !allZeros(integer) || !allZeros(fraction) || (dot != std::string_view::npos && fraction.empty()))
    throw std::invalid_argument("NumberFormat: the pattern \"" + std::string(pattern) + "\" is not understood");
  p.integerDigits = static_cast<int>(integer.size());
  p.decimals = static_cast<int>(fraction.size());
  return p;
}

template <typename T>
std::string CompositeOf(std::string_view format, T value) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal "{0}".
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      ++i;
    } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out.push_back('}');
      ++i;
    } else if (c == '{') {
      const std::size_t close = format.find('}', i);
      // A missing closing brace leaves the item empty, which ends in the throw below, so close is
      // a real position by the time i jumps to it.
      const std::string_view item = close == std::string_view::npos ? std::string_view() : format.substr(i + 1, close - i - 1);
      if (item == "0") {
        out += ShortestOf(value);
      } else if (item.substr(0, 2) == "0:") {
        out += Pattern(value, item.substr(2));
      } else {
        throw std::invalid_argument("NumberFormat: the placeholder in \"" + std::string(format) + "\" is not understood");
      }
      i = close;
    } else if (c == '}') {
      throw std::invalid_argument("NumberFormat: a lone \"}\" in \"" + std::string(format) + "\"");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string Shortest(double value) { return ShortestOf(value); }
std::string Shortest(float value) { return ShortestOf(value); }

std::string Padded(std::int64_t value, int minDigits) {
  // Adding 1 before negating keeps the smallest int64 from overflowing, since its magnitude does
  // not fit the signed type.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // The minus sign does not count towards minDigits: -5 padded to 3 gives "-005".
  if (minDigits > 0 && digits.size() < static_cast<std::size_t>(minDigits))
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

std::string Fixed(double value, int decimals, int minIntegerDigits) { return FixedOf(value, decimals, minIntegerDigits); }
std::string Fixed(float value, int decimals, int minIntegerDigits) { return FixedOf(value, decimals, minIntegerDigits); }

std::string Pattern(double value, std::string_view pattern) {
  const ParsedPattern p = Parse(pattern);
  return FixedOf(value, p.decimals, p.integerDigits);
}
std::string Pattern(float value, std::string_view pattern) {
  const ParsedPattern p = Parse(pattern);
  return FixedOf(value, p.decimals, p.integerDigits);
}
std::string Pattern(std::int64_t value, std::string_view pattern) {
  const ParsedPattern p = Parse(pattern);
  std::string out = Padded(value, p.integerDigits);
  // With no integer digits asked for, zero shows no integer part, as in FixedOf: 0 under ".00"
  // gives ".00".
  if (out == "0" && p.integerDigits == 0) out.clear();
  if (p.decimals > 0) out += "." + std::string(static_cast<std::size_t>(p.decimals), '0');
  return out;
}

std::string Composite(std::string_view format, double value) { return CompositeOf(format, value); }
std::string Composite(std::string_view format, float value) { return CompositeOf(format, value); }

std::string GroupThousands(std::uint64_t magnitude, char separator) {
  const std::string digits = std::to_string(magnitude);
  std::string out;
  // The first group takes the one to three digits left over, so no separator leads the text:
  // 1234567 starts with "1", 123456 with "123".
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) {
    out.push_back(separator);
    out.append(digits, i, 3);
  }
  return out;
}

std::string GroupThousands(std::int64_t value, char separator) {
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupThousands(magnitude, separator);
}

}  // namespace Engine::NumberFormat
