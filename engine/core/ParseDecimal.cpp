#include "engine/core/ParseDecimal.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <system_error>

namespace Engine::NumberFormat {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether [p, last) starts with `word`, in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (Lower(p[i]) != word[i]) return false;
  return true;
}

// The end of the number's text at `p` (after any '-'), or `p` when there is none. `special` is
// set for "inf" and "nan", `nonzeroDigit` when the digits are not all zeros.
const char* ScanNumber(const char* p, const char* last, bool& special, bool& nonzeroDigit) {
  special = false;
  nonzeroDigit = false;
  if (StartsWithWord(p, last, "infinity")) { special = true; return p + 8; }
  if (StartsWithWord(p, last, "inf")) { special = true; return p + 3; }
  if (StartsWithWord(p, last, "nan")) {
    special = true;
    const char* q = p + 3;
    if (q < last && *q == '(') {
      const char* r = q + 1;
      while (r < last && (IsDigit(*r) || *r == '_' || (Lower(*r) >= 'a' && Lower(*r) <= 'z'))) ++r;
      if (r < last && *r == ')') return r + 1;
    }
    return q;
  }
  const char* q = p;
  int digits = 0;
  for (; q < last && IsDigit(*q); ++q, ++digits) nonzeroDigit |= *q != '0';
  if (q < last && *q == '.') {
    ++q;
    for (; q < last && IsDigit(*q); ++q, ++digits) nonzeroDigit |= *q != '0';
  }
  if (digits == 0) return p;
  // An exponent counts only with a digit: "1e" and "1e+" are the number 1 and a rest.
  if (q < last && Lower(*q) == 'e') {
    const char* e = q + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    if (e < last && IsDigit(*e)) {
      while (e < last && IsDigit(*e)) ++e;
      q = e;
    }
  }
  return q;
}

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

double ConvertC(const char* text, double) { return strtod_l(text, nullptr, ClassicLocale()); }
float ConvertC(const char* text, float) { return strtof_l(text, nullptr, ClassicLocale()); }

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  bool special = false;
  bool nonzeroDigit = false;
  const char* end = ScanNumber(p, last, special, nonzeroDigit);
  if (end == p) return {first, std::errc::invalid_argument};
  // The C library's conversion is correctly rounded; the scan above has already decided which
  // characters it may see, so its own wider grammar (blanks, '+', hex) never applies.
  const std::string text(first, end);
  const T converted = ConvertC(text.c_str(), T{});
  if (!special && (std::isinf(converted) || (converted == 0 && nonzeroDigit)))
    return {end, std::errc::result_out_of_range};
  value = converted;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result ParseDecimal(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

std::from_chars_result ParseDecimal(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

}  // namespace Engine::NumberFormat
