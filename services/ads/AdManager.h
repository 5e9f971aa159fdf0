// The service layer's only contact with the ad-mediation SDK: starts it with the configured units,
// keeps one interstitial and one rewarded ad loaded (retrying failed loads with growing delays),
// keeps the banner at the bottom, guards interstitials by a one-second double-call guard and a
// minimum gap after the previous one closed, and reports every opportunity, show and failure.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/StaticState.h"
#include "sdk/mediation/IMediation.h"
#include "services/ads/AdAnalyticEvents.h"
#include "services/ads/AdRequestFillData.h"
#include "services/ads/IAdManager.h"

namespace Tarnwick::Ostravane::Production {

// Holds the ad state that the show methods and the SDK callbacks share. It is not copyable because
// the pause subscription and the SDK listener both capture this; a copy would carry the same
// subscription id and unsubscribe the original's handler when destroyed.
class AdManager final : public IAdManager {
 public:
  AdManager();
  ~AdManager() override;
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  Engine::Event<>& Restarted() override { return _restarted; }
  bool IsInInterstitialShowGap() const override;
  Engine::Event<>& SdkInitialized() override { return _sdkInitialized; }
  // Reads the configuration and starts the SDK but does not install the callback listener;
  // Initialize does that first and then calls this.
  void InitializeMediationSDK() override;
  bool IsMediationSdkInitialized() const override;
  void Initialize() override;
  std::string GetCountryCode() const override;
  // Starts the SDK again with the unit ids already collected, so InitializeMediationSDK must have
  // run before.
  void Restart() override;
  // Raised with the unit id on each banner load; the float is passed as 0.
  Engine::Event<std::string, float>& OnBannerLoadedEvent() override { return _onBannerLoaded; }
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  // Carries the unit id and CLOSE after a normal close, or ERROR when the ad could not be
  // displayed.
  Engine::Event<std::string, AdResult>& OnInterstitialShowEvent() override { return _onInterstitialShow; }
  void ShowInterstitialAd(const std::string& adUnitId, const std::string& placement) override;
  bool IsInterstitialReady(const std::string& adUnitId) override;
  // Carries the unit id, the origin given to ShowRewardedVideo and the result: REWARD, NONE when
  // closed without a reward, or ERROR.
  Engine::Event<std::string, std::string, AdResult>& OnRewardedVideoShowEvent() override { return _onRewardedShow; }
  void ShowRewardedVideo(const std::string& adUnitId, const std::string& from, const std::string& placement) override;
  bool HasRewardedVideo(const std::string& adUnitId) override;

  void OnApplicationPauseStatusChanged(bool isPaused);

  // Reporting of the shows (AdReporting.cpp).
  void SendAdStartAnalyticEvent(const std::string& eventName, const std::string& from, float responseTime,
                                const std::string& waterfallName, const std::string& wfTestName,
                                const std::string& networkName, const std::string& networkPlacement,
                                const std::string& valueType, double estValue, int undisclosed, int formatIssue,
                                int showCount);
  void SendAppTrackingAnalyticEvent(const std::string& eventName, const std::string& adUnitId,
                                    const std::string& networkPlacement, float responseTime,
                                    const std::string& waterfallName, const std::string& wfTestName,
                                    float networkResponseTime, int precisionType, int revenue, int conversionValue,
                                    double estValue, int undisclosed, int formatIssue, int showCount,
                                    const Sdk::Mediation::AdInfo& adInfo);

  // What tests and the run's monitors read.
  int InterstitialRequestAttempts() const { return _intReqAttempt; }
  // Returns 0 after a successful load, and 1 while the first request is still unanswered.
  int RewardedRequestAttempts() const { return _rvReqAttempt; }
  // Empty until an interstitial has loaded or been shown; afterwards it describes the latest one.
  const std::optional<AdRequestFillData>& InterstitialFillData() const { return _interstitialFillData; }
  const std::optional<AdRequestFillData>& BannerFillData() const { return _bannerFillData; }
  static int SessionStartedIntCount() { return *_sessionStartedIntCount; }
  static int SessionStartedRVCount() { return *_sessionStartedRVCount; }

  // The retry delays in seconds; entry 0 is never waited, so the first retry waits 2 s.
  static constexpr std::array<int, 7> REQUEST_GAPS{1, 2, 4, 8, 16, 32, 64};

 private:
  enum class Format { Interstitial, Rewarded };
  static double Now();
  void OnSdkCallback(const Sdk::Mediation::AdCallback& callback);
  void OnSdkInitialized();
  void OnInterstitialCallback(const Sdk::Mediation::AdCallback& callback);
  void OnRewardedCallback(const Sdk::Mediation::AdCallback& callback);
  void OnBannerCallback(const Sdk::Mediation::AdCallback& callback);
  void LoadInterstitial();
  void LoadRewardedAd();
  // The counter is taken by reference so that each format keeps its own retry state while sharing
  // the delay logic.
  void LoadWithRetry(int& attempt, Sdk::Mediation::AdFormat format, const std::string& unit);
  // The opportunity's measure: "first" since start, else "gap" since the previous attempt, both
  // without the time spent paused.
  std::pair<std::string, float> OpportunityMeasure(double spamPreventTimer, double now) const;

  // Reporting (AdReporting.cpp).
  void SendErrorEvent(AdAnalyticEvents stem, int code);
  // The measure's first part becomes the parameter name, its second the value.
  void SendOpportunityEvents(Format format, const std::pair<std::string, float>& measure, const std::string& status,
                             const std::string& from);
  // Called just before the SDK is asked to show, so it reports shows that may still end in
  // display_failed.
  void ShowReport(Format format, const AdRequestFillData& data, int showCount, const std::string& adUnitId,
                  const std::string& from);
  void SendRevenueReport(const AdRequestFillData& data, const std::string& adUnitId);
  void BannerRevenuePaid(const Sdk::Mediation::AdCallback& callback);

  // The first configured unit of each format, used for the automatic loads and the banner. The
  // show methods use the id their caller passes.
  std::string _interstitialAdUnitId, _rewardedAdUnitId, _bannerAdUnitId, _richMediaAdUnitId;
  std::vector<std::string> _units;
  // Requests made since the last successful load, the pending one included; the value picks the
  // next retry delay.
  int _intReqAttempt = 0;
  int _rvReqAttempt = 0;
  // When the last interstitial closed or Restart was called. Starting at 0, it also holds back
  // interstitials early in the run.
  double _interstitialGapTimer = 0;
  // Time of the last accepted show attempt, successful or not. The value -1 means there was none,
  // and OpportunityMeasure tests for exactly that.
  double _interstitialSpamPreventTimer = -1;
  double _rewardedSpamPreventTimer = -1;
  // Start of the current pause while paused, length of the last pause after resuming.
  double _backgroundTimeCounter = 0;
  double _totalBackgroundTime = 0;
  // Outcome of the current rewarded video: reset on load, set by the reward callback and read on
  // close.
  AdResult _result = AdResult::NONE;
  std::string _rewardedWatchedFrom;
  // What the SDK said about the latest ad of each format. The interstitial and rewarded records
  // are filled on load, the banner's on its revenue callback.
  std::optional<AdRequestFillData> _interstitialFillData, _rewardedFillData, _bannerFillData;
  bool _bannerColourSet = false;
  bool _listening = false;

  Engine::Event<> _restarted, _sdkInitialized;
  Engine::Event<std::string, float> _onBannerLoaded;
  Engine::Event<std::string, AdResult> _onInterstitialShow;
  Engine::Event<std::string, std::string, AdResult> _onRewardedShow;
  Engine::SubscriptionId _pauseSubscription = Engine::NO_SUBSCRIPTION;

  // Static, so the show numbers go on counting if another manager is created.
  static inline Engine::StaticField<int> _sessionStartedIntCount{0};
  static inline Engine::StaticField<int> _sessionStartedRVCount{0};
};

}  // namespace Tarnwick::Ostravane::Production
