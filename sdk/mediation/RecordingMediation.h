// The mediation adapter: fills, latencies, show lengths, rewards, display failures, the banner's
// revenue pace and the consent dialog's answer from the settings ("mediation"), each random choice
// drawn from its own stream; every call and every callback it delivers is recorded in
// mediation.jsonl.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "sdk/adapters/AdapterBase.h"
#include "sdk/mediation/IMediation.h"

namespace Sdk::Mediation {

class RecordingMediation final : public IMediation, public AdapterBase {
 public:
  explicit RecordingMediation(const AdapterContext& context) : AdapterBase("mediation", context) {}
  void Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                  std::function<void(const SdkConfiguration&)> initialized) override;
  bool IsInitialized() const override { return _initialized; }
  void SetListener(std::function<void(const AdCallback&)> listener) override { _listener = std::move(listener); }
  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(AdFormat format, const std::string& unit) override;
  void Show(AdFormat format, const std::string& unit, const std::string& placement) override;
  void Hide(AdFormat format, const std::string& unit) override;
  int ConsentAnswer() const override;
  void SetConsentAnswer(int answer) override;
  bool IsConsentRegion() const override { return _initialized && _configuration.consentRegion; }
  void ShowConsentDialog(std::function<void(int answer)> onAnswered) override;
  std::string CountryCode() const override { return _configuration.countryCode; }
  void CreateBanner(const std::string& unit, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) override;
  void DestroyBanner(const std::string& unit) override;
  bool IsShowingFullscreenAd() const override { return _showing.has_value(); }
  // Shown, or ended with its close callback not yet delivered: the ad's story is not over.
  bool IsFullscreenAdOpen() const { return _showing.has_value() || _closesOnTheirWay > 0; }
  // Whether a loaded banner is shown now.
  bool IsBannerVisible() const;

  // The person closed the covering ad (the desktop screen's close button). A rewarded ad closed
  // before its length ends grants nothing.
  void CloseFullscreenAd();
  struct ShowingAd {
    AdFormat format;
    std::string unit, placement;
    double shownAt = 0, length = 0;
    AdInfo info;
  };
  const std::optional<ShowingAd>& Showing() const { return _showing; }
  // Who puts a dialog on screen in the desktop game; none headless (then the settings answer).
  // The presenter calls back with 1 (granted) or 2 (refused).
  using ConsentPresenter = std::function<void(std::function<void(int)> answer)>;
  void SetConsentPresenter(ConsentPresenter presenter) { _consentPresenter = std::move(presenter); }

  static constexpr const char* CONSENT_KEY = "Sdk.Mediation.ConsentAnswer";

 private:
  std::string Key(AdFormat format, const std::string& path) const;
  void Deliver(double seconds, AdCallback callback, std::function<bool()> stillDue = {});
  AdInfo FilledAdInfo(AdFormat format, const std::string& unit, const std::string& placement, double latency) const;
  void EndShow(bool rewarded);
  void PayBannerAfterInterval(const std::string& unit, int serial);
  void AnswerConsent(int answer);

  std::function<void(const AdCallback&)> _listener;
  std::set<std::pair<int, std::string>> _ready;
  std::map<std::pair<int, std::string>, AdInfo> _loadedInfo;
  SdkConfiguration _configuration;
  bool _initialized = false;
  std::optional<ShowingAd> _showing;
  int _showSerial = 0;
  int _closesOnTheirWay = 0;
  std::map<std::string, int> _bannerSerial;  // a banner's current showing; a new one cancels the old pace
  std::set<std::string> _bannerLoaded;
  std::set<std::string> _bannerShown;
  std::vector<std::function<void(int)>> _consentWaiters;
  ConsentPresenter _consentPresenter;
};

}  // namespace Sdk::Mediation
