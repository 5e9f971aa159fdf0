// The ad-mediation SDK as the service layer sees it: initialisation with the ad units, then load,
// show and hide per format, every outcome arriving as a callback on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk::Mediation {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* FormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

struct SdkConfiguration {
  bool consentRegion = false;  // the user is where consent must be asked
  std::string countryCode;
};

// One callback of the SDK: "loaded", "load_failed", "displayed", "display_failed", "clicked",
// "revenue_paid", "hidden", "reward_received". `adInfo` carries revenue, precision, network,
// placement and waterfall for a filled ad; `error` the failure for the failed ones.
struct AdCallback {
  std::string callback;
  AdFormat format = AdFormat::Interstitial;
  std::string unit;
  std::string placement;
  nlohmann::ordered_json adInfo;
  std::string error;
};

// FIXME: smallest body until ads lands
struct WaterfallEntry { std::string networkName; double latencyMillis = 0; };
struct AdInfo {
  std::string adUnitIdentifier, format, networkName, networkPlacement, placement, creativeIdentifier;
  double revenue = 0;
  std::string revenuePrecision;
  std::string waterfallName, waterfallTestName;
  double latencyMillis = 0;
  std::vector<WaterfallEntry> waterfall;
};

class IMediation {
 public:
  virtual ~IMediation() = default;
  virtual void Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                          std::function<void(const SdkConfiguration&)> initialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetListener(std::function<void(const AdCallback&)> listener) = 0;
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
  virtual void Show(AdFormat format, const std::string& unit, const std::string& placement) = 0;
  virtual void Hide(AdFormat format, const std::string& unit) = 0;
  // The user's consent answer as the SDK keeps it across launches: 0 none yet, 1 granted, 2 refused.
  virtual int ConsentAnswer() const = 0;
  virtual void SetConsentAnswer(int answer) = 0;
};

}  // namespace Sdk::Mediation
