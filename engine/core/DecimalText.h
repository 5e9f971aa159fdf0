// Floating-point numbers to and from decimal text the same way on every platform and in every
// process locale: "." is always the decimal point. These are std::from_chars (chars_format::
// general) and the plain std::to_chars as the desktop's standard library implements them; they
// exist because some standard libraries the program is built with have neither for floating
// point.
#pragma once

#include <charconv>
#include <type_traits>

namespace Engine::NumberFormat {

// The correctly rounded value of the longest number at the start of [first, last). On no number
// ec is invalid_argument and ptr is first; a value too large for the type, or a nonzero one that
// would round to zero, gives result_out_of_range with ptr past the number. `value` is written
// only on success.
std::from_chars_result ParseDecimal(const char* first, const char* last, double& value);
std::from_chars_result ParseDecimal(const char* first, const char* last, float& value);

// The shortest text that reads back to the same value, as the plain std::to_chars writes it:
// fixed or scientific ("1e+20"), whichever is shorter, fixed on a tie; "inf", "-inf", "nan".
std::to_chars_result FormatShortest(char* first, char* last, double value);
std::to_chars_result FormatShortest(char* first, char* last, float value);
// The same digits always in scientific form, as std::to_chars with chars_format::scientific.
std::to_chars_result FormatShortestScientific(char* first, char* last, double value);
std::to_chars_result FormatShortestScientific(char* first, char* last, float value);

// Whole numbers are std::from_chars's own (every platform has those), so a template over the
// number type can call one name.
template <typename T>
  requires std::is_integral_v<T>
std::from_chars_result ParseDecimal(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}
template <typename T>
  requires std::is_integral_v<T>
std::to_chars_result FormatShortest(char* first, char* last, T value) {
  return std::to_chars(first, last, value);
}

}  // namespace Engine::NumberFormat
