// Turns the user's estimated ad revenue into a conversion value: an index 0-62 on the ladder of
// the user's country tier. The value never decreases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/ads/ConversionTiers.h"

namespace Tarnwick::Ostravane::Production {

struct ConversionValueMapping {
  std::vector<float> MappingValues;  // ascending thresholds in cents
};

class ConversionValuesManager {
 public:
  static constexpr const char* CURRENT_CONVERSION_VALUE_KEY = "__CURRENT_CONVERSION_VALUE_KEY__";
  static constexpr const char* OVERWRITTEN_TIER_KEY_FORMAT = "__OVERWRITTEN_TIER{0}_CONVERSIONS__";
  static inline Engine::StaticEvent<> ConversionValueChanged{};

  void Initialize();
  void UpdateUserTrackingStatus();
  int CurrentConversionValue() const { return _currentConversionValue; }

  void OnUserLTVChanged(double userLTV);
  // Chooses the ladder of the code's tier (a stored override first). A code of no tier leaves
  // no ladder, so the value stays where it is.
  void FetchConversionMapping(const std::string& countryCode);
  // An updated ladder from the document store; nullptr when it answered nothing.
  void OnValuesReceived(const std::string* serializedLadder);
  std::uint8_t FindConversionValueByRange(double ltvInDollars) const;
  bool HasMapping() const { return _hasMapping; }

  static std::string Serialize(const std::vector<float>& values);
  static std::vector<float> DeSerialize(const std::string& text);
  static std::optional<int> TierOf(const std::string& countryCode);

 private:
  void SetCurrentConversionValue(std::uint8_t value);

  std::uint8_t _currentConversionValue = 0;
  ConversionValueMapping _mapping;
  bool _hasMapping = false;
  bool _isIDFA = false;
};

}  // namespace Tarnwick::Ostravane::Production
