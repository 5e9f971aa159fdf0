/*
 * Fills the three per-format value records from remote documents. FetchECPMs sends one request per
 * ad unit, and each callback hands its document to SetValuesFor, which writes the static record of
 * that format. A missing document or field is logged and leaves the record as it was.
 */
#include "services/ads/AdvancedBiddingECMPs.h"

#include <charconv>

#include "services/hub/FirestoreManager.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"
#include "engine/core/DecimalText.h"

namespace Tarnwick::Ostravane::Production {

namespace {

float ParseFloatOrZero(const std::string& text) {
  float value = 0;
  const auto [end, ec] = Engine::NumberFormat::ParseDecimal(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "2.5" gives 2.5, while "2.5x" leaves a character unread and
  // gives 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

}  // namespace

void AdvancedBiddingECMPs::FetchECPMs(const std::string& countryCode, const std::string& intAdUId,
                                      const std::string& rvAdUId, const std::string& bannerAdUId) {
  // The store of this game answers none of them, so the values in force stay as they are.
  auto& store = Ostravane::FirestoreManager();
  store.GetDocumentFromFireStore(countryCode, intAdUId, "InterstitialECPMs",
                                 [](const FirestoreDocument& d) { OnInterstitialResulted(d); }, true);
  store.GetDocumentFromFireStore(countryCode, rvAdUId, "RewardedECPMs",
                                 [](const FirestoreDocument& d) { OnRewardedResulted(d); }, true);
  store.GetDocumentFromFireStore(countryCode, bannerAdUId, "BannerECPMs",
                                 [](const FirestoreDocument& d) { OnBannerResulted(d); }, true);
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
  // From per thousand to per impression: "2.5" becomes about 0.0025. Unreadable text stores 0,
  // which is not the -1 that books nothing.
  record.Facebook = ParseFloatOrZero(facebook->second) * 0.001f;
}

}  // namespace Tarnwick::Ostravane::Production
