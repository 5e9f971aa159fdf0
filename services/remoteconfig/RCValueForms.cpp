/*
 * Converts one JSON value to text, a whole number, a double or a boolean, because a remote value
 * may come as a native JSON type or as text. The numeric and boolean converters look at the native
 * type first and then at the trimmed text. An empty optional means the value doesn't convert,
 * which leaves the choice of a default to the caller. The functions keep no state.
 */
#include "services/remoteconfig/RCValueForms.h"

#include "engine/core/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Tarnwick::Ostravane::Production::RCValueForms {

namespace {

// Below the largest int64 (about 9.22e18) with room for the rounding of a double.
constexpr double LONG_LIMIT = 9.2e18;

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
  // hence the unsigned cast.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts the text only if all of it is one number: " 42 " gives 42, but "42px" is refused because
// parsing stops before the end. For floating types a result that isn't finite is refused too.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  const std::string s = Trimmed(text);
  T value{};
  auto [end, error] = Engine::NumberFormat::ParseDecimal(s.data(), s.data() + s.size(), value);
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string AsString(const nlohmann::json& value) {
  // Taken directly, because dump would put quotes around it.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_null()) return "";
  return value.dump();
}

std::optional<std::int64_t> AsLong(const nlohmann::json& value) {
  // Beyond the largest int64 an unsigned JSON number would wrap to a negative one.
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The range is checked before the cast, which is undefined for a double that doesn't fit. The
    // fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isfinite(d) && std::fabs(d) < LONG_LIMIT) return static_cast<std::int64_t>(d);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  // Tried before the double so that large numbers keep every digit: 9007199254740993 would become
  // 9007199254740992 as a double. Text such as "2.5" fails here and ends as 2 below.
  if (auto whole = ParseWhole<std::int64_t>(value.get<std::string>())) return whole;
  if (auto d = ParseWhole<double>(value.get<std::string>()); d && std::fabs(*d) < LONG_LIMIT)
    return static_cast<std::int64_t>(*d);
  return std::nullopt;
}

std::optional<double> AsDouble(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return ParseWhole<double>(value.get<std::string>());
  return std::nullopt;
}

std::optional<bool> AsBoolean(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Everything is compared as lower-case text: " Yes " becomes "yes" and the number 1 becomes "1".
  // Other types get "?", which matches neither list, and so does a number such as 2; both end as
  // not convertible.
  const std::string text = value.is_string()           ? Lower(Trimmed(value.get<std::string>()))
                           : value.is_number_integer() ? value.dump()
                                                       : std::string("?");
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (text == yes) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (text == no) return false;
  return std::nullopt;
}

}  // namespace Tarnwick::Ostravane::Production::RCValueForms
