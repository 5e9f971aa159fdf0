/*
 * Turns the SDK's ad info into a report record and derives the reported figures from it. From
 * copies the raw fields once; the getters recompute from valueType, networkName and rawRevenue on
 * each call, so later changes to those fields show in their results.
 */
#include "services/ads/AdRequestFillData.h"

#include <cmath>
#include <cfenv>


namespace Tarnwick::Ostravane::Production {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

AdRequestFillData AdRequestFillData::From(const Sdk::Mediation::AdInfo& info) {
  AdRequestFillData data(info);
  data.currency = "USD";
  data.waterfallName = info.waterfallName;
  data.waterfallTestName = info.waterfallTestName;
  data.rawRevenue = info.revenue;
  data.format = info.format;
  data.valueType = info.revenuePrecision;
  data.networkName = Lower(info.networkName);
  data.responseTime = static_cast<float>(info.latencyMillis);
  data.networkResponseTime = -1;
  // Names are compared in the SDK's own spelling, not the lower-cased copy. The first match wins;
  // with none, the time stays -1.
  for (const auto& entry : info.waterfall)
    if (entry.networkName == info.networkName) {
      data.networkResponseTime = static_cast<float>(entry.latencyMillis);
      break;
    }
  data.networkPlacement = info.networkPlacement;
  return data;
}

int AdRequestFillData::precision() const {
  if (valueType == "publisher_defined") return 0;
  if (valueType == "exact") return 1;
  if (valueType == "estimated") return 2;
  return 3;
}

double AdRequestFillData::estValue() const {
  const int p = precision();
  return p == 1 || p == 3 ? rawRevenue : static_cast<double>(_parsedEstValue);
}

// Relies on the lower-casing done in From and needs exactly -1: a revenue of 0 counts as
// disclosed.
int AdRequestFillData::undisclosed() const {
  return networkName.find("facebook") != std::string::npos && rawRevenue == -1.0 ? 1 : 0;
}

int AdRequestFillData::revenue() const {
  // Narrowing to float absorbs double noise before the rounding: 0.000025 gives 2.5, which rounds
  // to 2.
  const float scaled = static_cast<float>(rawRevenue * 100000.0);
  // The default rounding mode rounds halves to even.
  const double rounded = std::nearbyint(static_cast<double>(scaled));
  // Beyond an int (21474.84 and up) the cast has no defined result: the count saturates.
  constexpr double MOST = 2147483647.0;
  // NaN would fail both range checks below and reach the cast.
  if (std::isnan(rounded)) return 0;
  if (rounded >= MOST) return 2147483647;
  if (rounded <= -MOST) return -2147483647;
  return static_cast<int>(rounded);
}

}  // namespace Tarnwick::Ostravane::Production
