// Numbers as text, the same on every machine: "." is always the decimal separator whatever the
// process locale, and doubles are written from their decimal value, not their binary expansion.
// The game and the service layer both format through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::NumberFormat {

// "True" / "False".
std::string Bool(bool value);

// The shortest text that reads back to the same value ("0.1", "2.675"); very large and very small
// magnitudes take std::to_chars's exponent form ("1e+20"). NaN is "NaN", infinities "Infinity"
// and "-Infinity".
std::string Shortest(double value);
std::string Shortest(float value);

// Integer digits with at least `minDigits` of them, zero-padded after the sign (-1, 4 -> "-0001").
std::string Padded(std::int64_t value, int minDigits);

// Fixed decimals, rounding half away from zero. The rounding works on the shortest decimal text
// of the value, so 0.125 -> "0.13" and 2.675 -> "2.68" (2.675 is stored as 2.67499999...; the
// number the player or the data meant is 2.675, and that is what is rounded). A result that
// rounds to zero carries no minus sign ("0.00", not "-0.00").
std::string Fixed(double value, int decimals, int minIntegerDigits = 1);
std::string Fixed(float value, int decimals, int minIntegerDigits = 1);

// A custom pattern of zeros with an optional fraction: "0000", "0.00", "00.000000". Anything else
// in the pattern is an error (std::invalid_argument), so a typo in authored text is found early.
std::string Pattern(double value, std::string_view pattern);
std::string Pattern(float value, std::string_view pattern);
std::string Pattern(std::int64_t value, std::string_view pattern);
inline std::string Pattern(int value, std::string_view pattern) { return Pattern(std::int64_t{value}, pattern); }

// Replaces every "{0}" and "{0:PATTERN}" in `format` by `value` (shortest text, or the pattern);
// "{{" and "}}" are literal braces. Any other placeholder is an error (std::invalid_argument).
std::string Composite(std::string_view format, double value);
std::string Composite(std::string_view format, float value);

// The one thousands grouping of the game: 1234567 -> "1,234,567" with the default separator.
std::string GroupThousands(std::uint64_t magnitude, char separator = ',');
std::string GroupThousands(std::int64_t value, char separator = ',');
inline std::string GroupThousands(int value, char separator = ',') { return GroupThousands(std::int64_t{value}, separator); }

}  // namespace Engine::NumberFormat
