/*
 * Turns stored text into a number within the caller's range and repairs the store when the text
 * does not qualify. The reader relies on the strict parser and then decides between the value, the
 * nearest limit and the default.
 */
#include "services/analytics/StoredNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/prefs/KeptAside.h"
#include "engine/prefs/Prefs.h"
#include "services/hub/OstravaneLogger.h"
#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production {

std::optional<double> ParseInvariantDouble(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = Engine::NumberFormat::ParseDecimal(begin, end, value);
  // A partly read text such as "1.5x" stops before `end` and is refused; a lone "+" leaves nothing
  // to read.
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ReadStoredDouble(const std::string& key, const std::string& defaultText, double defaultValue, double least,
                        double most) {
  // Without a store nothing is logged or written.
  if (!Engine::Prefs::Bound()) return defaultValue;
  const std::string text = Engine::Prefs::GetString(key, defaultText);
  const auto value = ParseInvariantDouble(text);
  if (value && *value >= least && *value <= most) return *value;
  // The old text is kept before SetString below overwrites it.
  const std::string aside = Engine::KeepAside(key + Engine::UNREADABLE_SUFFIX, text);
  // A number out of range is read as the nearest end of it; anything else as the default.
  const double read = value ? std::clamp(*value, least, most) : defaultValue;
  const std::string readText = value ? Engine::NumberFormat::Shortest(read) : defaultText;
  OstravaneLogger::LogErrorFormat(value ? "The stored value of \"{0}\" is out of its range; it is kept under \"{1}\" "
                                          "and read as {2}"
                                        : "The stored value of \"{0}\" is not a number; it is kept under \"{1}\" "
                                          "and read as {2}",
                                  key, aside, readText);
  // Writing the repaired value back keeps the next start from repairing it again. With limits of
  // -0.001 and 10, a stored 12.5 is returned and stored as 10. For text that is no number,
  // `defaultText` is stored but `defaultValue` returned, so the two must agree.
  Engine::Prefs::SetString(key, readText);
  return read;
}

}  // namespace Tarnwick::Ostravane::Production
