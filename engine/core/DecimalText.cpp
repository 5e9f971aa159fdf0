#include "engine/core/DecimalText.h"

#include <clocale>
#include <cstdio>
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

// The fewest significant digits that read back to `value` (> 0, finite) and the decimal exponent
// of the first: value ~ D.DDD x 10^exponent. printf's %.*e rounds correctly, so at each length
// it gives the nearest digits, and the first length that reads back is the shortest.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  const int maxDigits = sizeof(T) == 4 ? 9 : 17;
  char buffer[64];
  for (int n = 1; n <= maxDigits; ++n) {
    std::snprintf(buffer, sizeof buffer, "%.*e", n - 1, static_cast<double>(value));
    // The locale may have changed the point; read the text back in the classic locale.
    digits.clear();
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
      if (IsDigit(*p)) digits.push_back(*p);
    exponent = std::atoi(p + 1);
    std::string classic = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    if (ConvertC(classic.c_str(), T{}) == value) break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::to_chars_result Format(char* first, char* last, T value, bool scientificOnly) {
  std::string text;
  if (std::signbit(value)) text = "-";
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0) {
    text += scientificOnly ? "0e+00" : "0";
  } else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int n = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) scientific += "0";
    scientific += std::to_string(magnitude);
    std::string fixed;
    if (exponent < 0) {
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (n <= exponent + 1) {
      // A whole number is written with its exact digits, not the shortest ones padded with zeros
      // (2^64 is 18446744073709551616, not 18446744073709552000), as printf's %.0f writes it.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
      fixed = whole;
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    text += scientificOnly || fixed.size() > scientific.size() ? scientific : fixed;
  }
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result FormatShortest(char* first, char* last, double value) { return Format(first, last, value, false); }

std::to_chars_result FormatShortest(char* first, char* last, float value) { return Format(first, last, value, false); }

std::to_chars_result FormatShortestScientific(char* first, char* last, double value) {
  return Format(first, last, value, true);
}

std::to_chars_result FormatShortestScientific(char* first, char* last, float value) {
  return Format(first, last, value, true);
}

std::from_chars_result ParseDecimal(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}

std::from_chars_result ParseDecimal(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

}  // namespace Engine::NumberFormat
