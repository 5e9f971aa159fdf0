// The ad-mediation SDK as the service layer sees it: initialisation with the ad units, then load,
// show and hide per format, every outcome arriving as a callback on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"

namespace Sdk::Mediation {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* FormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

// The SDK's own ad info, as its callbacks hand it on.
struct WaterfallEntry {
  std::string networkName;
  double latencyMillis = 0;
};
struct AdInfo {
  std::string adUnitIdentifier, format, networkName, networkPlacement, placement, creativeIdentifier;
  double revenue = 0;            // -1 when the network does not disclose it
  std::string revenuePrecision;  // "exact", "estimated", "publisher_defined", "undefined"
  std::string waterfallName, waterfallTestName;
  double latencyMillis = 0;  // the request's response time
  std::vector<WaterfallEntry> waterfall;
};
nlohmann::ordered_json ToJson(const AdInfo& info);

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
  AdInfo adInfo;
  bool hasAdInfo = false;
  std::string error;  // the failure's text; `errorCode` its code
  int errorCode = 0;
};

enum class BannerPosition { BottomCenter };

class IMediation {
 public:
  virtual ~IMediation() = default;
  virtual void Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                          std::function<void(const SdkConfiguration&)> initialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetListener(std::function<void(const AdCallback&)> listener) = 0;
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  // Not const: asking is something done with the SDK, which a recording keeps.
  virtual bool IsReady(AdFormat format, const std::string& unit) = 0;
  virtual void Show(AdFormat format, const std::string& unit, const std::string& placement) = 0;
  virtual void Hide(AdFormat format, const std::string& unit) = 0;
  // The user's consent answer as the SDK keeps it across launches: 0 none yet, 1 granted, 2 refused.
  virtual int ConsentAnswer() const = 0;
  virtual void SetConsentAnswer(int answer) = 0;
  // Raised with the new answer whenever the kept answer changes, whoever changed it.
  Engine::Event<int> ConsentAnswerChanged;
  // What the SDK's start reported; false before it started.
  virtual bool IsConsentRegion() const = 0;
  // Shows the SDK's consent dialog and reports the answer on a later frame. A request while a
  // dialog is open joins it, so one dialog is shown however many ask.
  virtual void ShowConsentDialog(std::function<void(int answer)> onAnswered) = 0;
  virtual std::string CountryCode() const = 0;

  virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) = 0;
  virtual void DestroyBanner(const std::string& unit) = 0;
  // Whether an interstitial or rewarded ad covers the screen now.
  virtual bool IsShowingFullscreenAd() const = 0;
};

}  // namespace Sdk::Mediation
