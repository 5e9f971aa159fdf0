// Reads decimal text the same way on every platform and in every process locale: "." is always
// the decimal point. It is std::from_chars with chars_format::general, as the desktop's standard
// library implements it (no leading blank, no '+', no hex; "inf", "infinity" and "nan(...)" in
// any case; the longest prefix that forms a number), and it exists because some standard
// libraries the program is built with have no floating-point std::from_chars at all.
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

// Whole numbers are std::from_chars's own (every platform has those), so a template over the
// number type can call one name.
template <typename T>
  requires std::is_integral_v<T>
std::from_chars_result ParseDecimal(const char* first, const char* last, T& value) {
  return std::from_chars(first, last, value);
}

}  // namespace Engine::NumberFormat
