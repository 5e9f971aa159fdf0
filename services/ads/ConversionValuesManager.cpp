/*
 * Maps a user's lifetime ad revenue to a small conversion value, the index of a step in a ladder
 * of cent thresholds chosen by country tier. FetchConversionMapping has to load a ladder first,
 * since until then each lookup gives 0. After that OnUserLTVChanged looks up the step and, when it
 * is higher than the current one, stores and announces it.
 */
#include "services/ads/ConversionValuesManager.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/prefs/Prefs.h"
#include "services/analytics/UserProperties.h"
#include "services/hub/BootTrace.h"
#include "services/hub/FirestoreManager.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"
#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production {

void ConversionValuesManager::Initialize() { BootTrace::Step("ConversionValuesManager.Initialize"); }

// Nothing on this platform asks for tracking permission, so there is nothing to update.
void ConversionValuesManager::UpdateUserTrackingStatus() { (void)_isIDFA; }

// The thresholds must ascend, because the scan stops at the first one above the amount. With {0,
// 10, 50}, 0.25 dollars is 25 cents and gives index 1. An amount below the first threshold also
// gives 0, the same as no ladder at all.
std::uint8_t ConversionValuesManager::FindConversionValueByRange(double ltvInDollars) const {
  const auto& thresholds = _mapping.MappingValues;
  if (!_hasMapping || thresholds.empty()) return 0;
  // The float cast lets amounts meet their threshold: 0.29 * 100 falls just under 29 in double but
  // becomes 29 here.
  const float cents = static_cast<float>(ltvInDollars * 100.0);
  std::size_t passed = 0;
  for (std::size_t i = 0; i < thresholds.size(); ++i) {
    if (thresholds[i] > cents) break;
    passed = i;
  }
  return static_cast<std::uint8_t>(passed);
}

void ConversionValuesManager::SetCurrentConversionValue(std::uint8_t value) {
  _currentConversionValue = value;
  // Without bound preferences the value lives in memory only.
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(CURRENT_CONVERSION_VALUE_KEY, value);
}

void ConversionValuesManager::OnUserLTVChanged(double userLTV) {
  const std::uint8_t value = FindConversionValueByRange(userLTV);
  // The value only climbs here: a lower or repeated step is neither stored nor announced.
  if (value <= _currentConversionValue) return;
  // Stored before the event is raised, so handlers that read the current value see the new one.
  SetCurrentConversionValue(value);
  ConversionValueChanged.Raise();
  UserProperties::SetOV_ConversionValue(value);
  // The platform's own conversion-value update has no counterpart on this platform.
}

std::optional<int> ConversionValuesManager::TierOf(const std::string& countryCode) {
  for (const auto& [name, tier] : CountryTierNames())
    if (name == countryCode) return static_cast<int>(tier);
  return std::nullopt;
}

void ConversionValuesManager::FetchConversionMapping(const std::string& countryCode) {
  const auto tier = TierOf(countryCode);
  // An unknown country leaves any ladder already loaded in force.
  if (!tier) {
    OstravaneLogger::LogError("No conversion tier for country code \"" + countryCode + "\"");
    return;
  }
  const std::string key = OstravaneLogger::Format(OVERWRITTEN_TIER_KEY_FORMAT, {std::to_string(*tier)});
  const std::string stored = Engine::Prefs::Bound() ? Engine::Prefs::GetString(key, "") : "";
  // A ladder saved in the preferences takes precedence over the embedded one for the tier. If its
  // text is malformed, DeSerialize throws before the assignment and the previous ladder stays.
  if (!stored.empty()) {
    _mapping.MappingValues = DeSerialize(stored);
  } else {
    const auto* ladder = EmbeddedTierLadder(*tier);
    _mapping.MappingValues.assign(ladder->begin(), ladder->end());
  }
  // Set before the request goes out, so lookups work on the local ladder without waiting for an
  // answer.
  _hasMapping = true;
  // An updated ladder of the tier would come from the document store; this game's answers none.
  Ostravane::FirestoreManager().GetDocumentFromFireStore(
      "ConversionValues", countryCode, "Tier" + std::to_string(*tier),
      [this](const FirestoreDocument& document) {
        const auto ladder = document.find("Values");
        OnValuesReceived(ladder == document.end() ? nullptr : &ladder->second);
      },
      true);
}

void ConversionValuesManager::OnValuesReceived(const std::string* serializedLadder) {
  if (!serializedLadder) {
    OstravaneLogger::LogError("ConversionMapping Fetching is failed!");
    return;
  }
  _mapping.MappingValues = DeSerialize(*serializedLadder);
  _hasMapping = true;
}

// Joins the values with bars, the form DeSerialize reads: {0, 1.5} becomes "0|1.5".
std::string ConversionValuesManager::Serialize(const std::vector<float>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    char buffer[32];
    const auto [end, ec] = Engine::NumberFormat::FormatShortest(buffer, buffer + sizeof buffer, values[i]);
    if (i) text += '|';
    text.append(buffer, ec == std::errc() ? end : buffer);
  }
  return text;
}

std::vector<float> ConversionValuesManager::DeSerialize(const std::string& text) {
  std::vector<float> values;
  std::size_t start = 0;
  // In "0|1.5" the pieces start at 0 and 2, then start becomes 6, past the size of 5, and the loop
  // ends. The test is <= so that a trailing bar still yields an empty last piece to parse instead
  // of being ignored.
  while (start <= text.size()) {
    const std::size_t bar = std::min(text.find('|', start), text.size());
    float value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + bar;
    const auto [end, ec] = Engine::NumberFormat::ParseDecimal(first, last, value);
    if (ec != std::errc() || end != last)
      throw std::invalid_argument("not a number in a conversion ladder: \"" + std::string(first, last) + "\"");
    values.push_back(value);
    start = bar + 1;
  }
  return values;
}

}  // namespace Tarnwick::Ostravane::Production
