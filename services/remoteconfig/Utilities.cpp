/*
 * Turns text lists into typed vectors and formats floats for printing. The number and flag readers
 * pass through Convert, which splits at commas and runs the given parser on each piece. The string
 * list takes its own path, with no parsing, trimming or logging. Nothing here keeps state between
 * calls.
 */
#include "services/remoteconfig/Utilities.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "services/hub/OstravaneLogger.h"
#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::ABTRConfig {

namespace {

// Empty pieces are kept, so "1,,2" gives three and an empty text gives one. The separator must not
// be empty, or start would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

template <class T>
std::optional<T> ParseNumber(const std::string& element) {
  const std::string s = Trimmed(element);
  const char* begin = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
  T value{};
  auto [end, error] = Engine::NumberFormat::ParseDecimal(begin, s.data() + s.size(), value);
  // The parse must reach the end of the trimmed text, so "12 34" is refused rather than read as
  // 12.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(const std::string& element) {
  std::string s = Trimmed(element);
  // tolower is undefined for negative char values, hence the cast to unsigned char.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

template <class T, class Parse>
std::vector<T> Convert(const std::string& csv, const char* helper, Parse parse) {
  std::vector<T> out;
  for (const auto& element : Split(csv, ",")) {
    const auto value = parse(element);
    // Filling a slot even on failure keeps positions aligned: "1,x,3" gives 1, 0, 3.
    out.push_back(value.value_or(T{}));
    if (!value)
      Production::OstravaneLogger::LogError(std::string("[") + helper + "] Comma Separated Values are not in a valid format!");
  }
  return out;
}

}  // namespace

std::vector<int> Utilities::CSVToIntegerArray(const std::string& csv) {
  return Convert<int>(csv, "CSVToIntegerArray", ParseNumber<int>);
}
std::vector<float> Utilities::CSVToFloatArray(const std::string& csv) {
  return Convert<float>(csv, "CSVToFloatArray", ParseNumber<float>);
}
std::vector<bool> Utilities::CSVToBoolArray(const std::string& csv) {
  return Convert<bool>(csv, "CSVToBoolArray", ParseBool);
}
std::vector<std::int64_t> Utilities::CSVToLongArray(const std::string& csv) {
  return Convert<std::int64_t>(csv, "CSVToLongArray", ParseNumber<std::int64_t>);
}

// Strips the outer quotes, then splits at quote, comma, quote, so a comma inside a text survives:
// "a,b","c" gives a,b and c. Empty text, or nothing but quotes, gives one empty string.
std::vector<std::string> Utilities::CSVToStringArray(const std::string& csv) {
  const auto first = csv.find_first_not_of('"');
  if (first == std::string::npos) return {""};
  const auto last = csv.find_last_not_of('"');
  return Split(csv.substr(first, last - first + 1), STRINGSEPERATOR);
}

std::string Utilities::Text(float v) {
  char buffer[32];
  auto [end, error] = Engine::NumberFormat::FormatShortest(buffer, buffer + sizeof buffer, v);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace Tarnwick::Ostravane::ABTRConfig
