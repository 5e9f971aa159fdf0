#include "services/ads/AdvancedBiddingECMPs.h"

#include <charconv>

#include "services/hub/OstravaneLogger.h"
#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production {

namespace {

float ParseFloatOrZero(const std::string& text) {
  float value = 0;
  const auto [end, ec] = Engine::NumberFormat::ParseDecimal(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

}  // namespace

void AdvancedBiddingECMPs::FetchECPMs(const std::string&, const std::string&, const std::string&,
                                      const std::string&) {
  // The document store of this game has no documents: every answer is missing.
  OnInterstitialResulted(std::nullopt);
  OnRewardedResulted(std::nullopt);
  OnBannerResulted(std::nullopt);
}

void AdvancedBiddingECMPs::SetValuesFor(ECPMonetisationValuesByNetworkData& record, const ECPMDocument& document) {
  if (!document) {
    OstravaneLogger::LogError("ECPM Fetching is failed!");
    return;
  }
  const auto facebook = document->find("Facebook");
  if (facebook == document->end()) {
    OstravaneLogger::LogError("Field named \"Facebook\" could not be found in Firestore!");
    return;
  }
  record.Facebook = ParseFloatOrZero(facebook->second) * 0.001f;
}

}  // namespace Tarnwick::Ostravane::Production
