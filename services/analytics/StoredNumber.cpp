#include "services/analytics/StoredNumber.h"

#include <charconv>
#include <cmath>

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
  if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ReadStoredDouble(const std::string& key, const std::string& defaultText, double defaultValue) {
  if (!Engine::Prefs::Bound()) return defaultValue;
  const std::string text = Engine::Prefs::GetString(key, defaultText);
  if (auto value = ParseInvariantDouble(text)) return *value;
  OstravaneLogger::LogErrorFormat("The stored value of \"{0}\" is not a number; it is kept under \"{0}.unreadable\" "
                                  "and read as {1}",
                                  key, defaultText);
  Engine::Prefs::SetString(key + ".unreadable", text);
  Engine::Prefs::SetString(key, defaultText);
  return defaultValue;
}

}  // namespace Tarnwick::Ostravane::Production
