/*
 * Starts the mediation SDK, handles its callbacks by ad format and decides whether a requested ad
 * may be shown. Initialize installs the listener and hands over the unit ids; the SDK's
 * initialized callback then requests the first ads and puts up the banner. Later callbacks come in
 * through OnSdkCallback, which updates the fill records and retry counters, requests the next ad
 * and tells subscribers. The show methods read the timers and records those callbacks write, and
 * report the opportunity before they ask the SDK to show anything.
 */
#include "services/ads/AdManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "sdk/adapters/Adapters.h"
#include "services/analytics/InGameAnalyticsProvider.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/hub/BootTrace.h"
#include "services/hub/Ostravane.h"
#include "services/platform/GDPRManager.h"
#include "services/remoteconfig/RCDefaultValues.h"

namespace Tarnwick::Ostravane::Production {

namespace {

using Sdk::Mediation::AdCallback;
using Sdk::Mediation::AdFormat;

Sdk::Mediation::IMediation& Sdk() { return ::Sdk::Adapters::Current().mediation; }

// The empty check matters because front() on an empty vector is undefined; a format without units
// gets an empty id.
std::string FirstId(const std::vector<AdInfo>& units) { return units.empty() ? std::string() : units.front().id; }

}  // namespace

AdManager::AdManager() {
  _pauseSubscription =
      Ostravane::ApplicationPauseStatusChanged.Subscribe([this](bool paused) { OnApplicationPauseStatusChanged(paused); });
}

// The subscribed lambda holds this, so it has to be removed before the object is gone.
AdManager::~AdManager() { Ostravane::ApplicationPauseStatusChanged.Unsubscribe(_pauseSubscription); }

double AdManager::Now() { return Engine::Time::RealtimeSinceStartup(); }

void AdManager::Initialize() {
  BootTrace::Step("AdManager.Initialize");
  // Installed before the SDK starts, so the callbacks of the very first loads already have a
  // receiver.
  Sdk().SetListener([this](const AdCallback& callback) { OnSdkCallback(callback); });
  _listening = true;
  InitializeMediationSDK();
}

void AdManager::InitializeMediationSDK() {
  const auto& config = Ostravane::AdManagerConfig();
  _units.clear();
  _units.reserve(config.BannerAdUnits.size() + config.InterstitialAdUnits.size() + config.RewardedAdUnits.size() +
                 config.RichMediaAdUnits.size());
  _interstitialAdUnitId = FirstId(config.InterstitialAdUnits);
  _rewardedAdUnitId = FirstId(config.RewardedAdUnits);
  _bannerAdUnitId = FirstId(config.BannerAdUnits);
  _richMediaAdUnitId = FirstId(config.RichMediaAdUnits);
  // The SDK gets every configured unit, not just the first of each format. The list is kept in
  // _units because Restart passes it again.
  for (const auto* list : {&config.BannerAdUnits, &config.InterstitialAdUnits, &config.RewardedAdUnits,
                           &config.RichMediaAdUnits})
    for (const auto& unit : *list) _units.push_back(unit.id);
  Sdk().Initialize(config.SDKKey, _units, [this](const Sdk::Mediation::SdkConfiguration&) { OnSdkInitialized(); });
}

bool AdManager::IsMediationSdkInitialized() const { return Sdk().IsInitialized(); }
std::string AdManager::GetCountryCode() const { return Sdk().CountryCode(); }

// Runs after Restart as well as after the first start, so the loads and the banner calls are
// repeated then.
void AdManager::OnSdkInitialized() {
  // Asked only while consent is not given (a refusal is asked again); the SDK keeps the answer
  // and the hub passes on every change of it.
  if (Sdk().IsConsentRegion() && !Ostravane::GDPRManager().CanCollectPersonalInfo()) Sdk().ShowConsentDialog([](int) {});
  _sdkInitialized.Raise();
  LoadInterstitial();
  LoadRewardedAd();
  Sdk().CreateBanner(_bannerAdUnitId, Sdk::Mediation::BannerPosition::BottomCenter);
  // Fully transparent until the first loaded callback sets the hub's colour in OnBannerCallback.
  Sdk().SetBannerBackgroundColor(_bannerAdUnitId, 0, 0, 0, 0);
  Sdk().Show(AdFormat::Banner, _bannerAdUnitId, "");
}

void AdManager::Restart() {
  Sdk().Initialize(Ostravane::AdManagerConfig().SDKKey, _units,
                   [this](const Sdk::Mediation::SdkConfiguration&) { OnSdkInitialized(); });
  // Counts the restart like a closed interstitial: the next one has to wait the full show gap from
  // here.
  _interstitialGapTimer = Now();
}

void AdManager::LoadInterstitial() { LoadWithRetry(_intReqAttempt, AdFormat::Interstitial, _interstitialAdUnitId); }
void AdManager::LoadRewardedAd() { LoadWithRetry(_rvReqAttempt, AdFormat::Rewarded, _rewardedAdUnitId); }

// Counts the request in attempt and sends it at once or after a delay. With the counter at 0 the
// load goes out directly; the failures after it find 1, 2, 3 and wait 2, 4, 8 seconds. Only a
// loaded callback sets the counter back to 0.
void AdManager::LoadWithRetry(int& attempt, AdFormat format, const std::string& unit) {
  const int n = attempt;
  attempt = n + 1;
  if (n < 1) {
    Sdk().Load(format, unit);
    return;
  }
  // The cap keeps the index inside the seven entries: attempt 6 and all later ones wait 64
  // seconds.
  const int wait = REQUEST_GAPS[static_cast<std::size_t>(std::min(6, n))];
  // The lambda copies format and unit and does not hold this, so the delayed load does not depend
  // on the manager's state.
  Ostravane::DoAfterSecondsRealtime(static_cast<float>(wait), [format, unit] { Sdk().Load(format, unit); });
}

void AdManager::OnSdkCallback(const AdCallback& callback) {
  switch (callback.format) {
    case AdFormat::Interstitial: OnInterstitialCallback(callback); break;
    case AdFormat::Rewarded: OnRewardedCallback(callback); break;
    case AdFormat::Banner: OnBannerCallback(callback); break;
  }
}

void AdManager::OnInterstitialCallback(const AdCallback& c) {
  if (c.callback == "loaded") {
    _interstitialFillData = AdRequestFillData::From(c.adInfo);
    _intReqAttempt = 0;
  } else if (c.callback == "load_failed") {
    SendErrorEvent(AdAnalyticEvents::AD_INT_REQ, c.errorCode);
    LoadInterstitial();
  } else if (c.callback == "hidden") {
    // The gap runs from the close, so time spent watching the ad does not shorten it. A display
    // failure leaves the timer alone.
    _interstitialGapTimer = Now();
    LoadInterstitial();
    _onInterstitialShow.Raise(c.unit, AdResult::CLOSE);
  } else if (c.callback == "display_failed") {
    SendErrorEvent(AdAnalyticEvents::AD_INT_SHOW, c.errorCode);
    LoadInterstitial();
    _onInterstitialShow.Raise(c.unit, AdResult::ERROR);
  } else if (c.callback == "revenue_paid") {
    SendRevenueReport(_interstitialFillData.value_or(AdRequestFillData{}), c.unit);
  }
}

void AdManager::OnRewardedCallback(const AdCallback& c) {
  if (c.callback == "loaded") {
    _rewardedFillData = AdRequestFillData::From(c.adInfo);
    // Clears the outcome of the previous video. Without this, a video closed early could still
    // carry the REWARD of the one before.
    _result = AdResult::NONE;
    _rvReqAttempt = 0;
  } else if (c.callback == "load_failed") {
    SendErrorEvent(AdAnalyticEvents::AD_REW_REQ, c.errorCode);
    LoadRewardedAd();
  } else if (c.callback == "reward_received") {
    _result = AdResult::REWARD;
  } else if (c.callback == "hidden") {
    LoadRewardedAd();
    // Reports REWARD only if reward_received came before the close; otherwise the result is still
    // NONE.
    _onRewardedShow.Raise(c.unit, _rewardedWatchedFrom, _result);
  } else if (c.callback == "display_failed") {
    SendErrorEvent(AdAnalyticEvents::AD_REW_SHOW, c.errorCode);
    LoadRewardedAd();
    _onRewardedShow.Raise(c.unit, _rewardedWatchedFrom, AdResult::ERROR);
  } else if (c.callback == "revenue_paid") {
    SendRevenueReport(_rewardedFillData.value_or(AdRequestFillData{}), c.unit);
  }
}

void AdManager::OnBannerCallback(const AdCallback& c) {
  if (c.callback == "loaded") {
    // Done once per manager, not on each banner refresh. Without a hub instance the colour falls
    // back to opaque white.
    if (!_bannerColourSet) {
      _bannerColourSet = true;
      const Ostravane* hub = Ostravane::Instance();
      const Engine::Color colour = hub ? hub->BannerBackgroundColor : Engine::Color{1, 1, 1, 1};
      Sdk().SetBannerBackgroundColor(c.unit, colour.r, colour.g, colour.b, colour.a);
    }
    _onBannerLoaded.Raise(c.unit, 0.0f);
  } else if (c.callback == "load_failed") {
    SendErrorEvent(AdAnalyticEvents::AD_BANNER_REQ, c.errorCode);
  } else if (c.callback == "revenue_paid") {
    BannerRevenuePaid(c);
  }
}

std::pair<std::string, float> AdManager::OpportunityMeasure(double spamPreventTimer, double now) const {
  // The exact comparison works because -1 is the header's initial value and is not the result of a
  // calculation. At 50 s with 10 s in the background, the first attempt measures 40.
  if (spamPreventTimer == -1) return {"first", static_cast<float>(now - _totalBackgroundTime)};
  return {"gap", static_cast<float>((now - spamPreventTimer) - _totalBackgroundTime)};
}

// ShowInterstitialAd makes the same comparison on its own time reading, so a change to the rule
// belongs in both places.
bool AdManager::IsInInterstitialShowGap() const {
  return Now() - _interstitialGapTimer < RCDefaultValues::InterstitialShowGap();
}

void AdManager::ShowInterstitialAd(const std::string& adUnitId, const std::string& placement) {
  const double now = Now();
  // A rejected call leaves the timer unchanged. After an accepted call at 10.0, one at 10.8 is
  // dropped and one at 11.1 passes, since the distance is still taken from 10.0.
  if (now - _interstitialSpamPreventTimer <= 1.0) return;
  const bool gapNotReached = now - _interstitialGapTimer < RCDefaultValues::InterstitialShowGap();
  const bool ready = Sdk().IsReady(AdFormat::Interstitial, adUnitId);
  // Must be taken before the timer is overwritten below, or the previous attempt's time is lost.
  const auto measure = OpportunityMeasure(_interstitialSpamPreventTimer, now);
  _interstitialSpamPreventTimer = now;
  // An unreached gap takes precedence over readiness, so "notFilled" is reported only when the gap
  // would have allowed a show.
  SendOpportunityEvents(Format::Interstitial, measure,
                        gapNotReached ? "gapNotReached" : ready ? "showed" : "notFilled", "");
  if (!gapNotReached) {
    // Sent once the gap has passed, whether or not an ad is ready.
    OV_AnalyticsUtility::SendEvent(Name(AdAnalyticEvents::AD_INT_EOPP), true);
    if (ready) {
      // An ad the SDK calls ready before its loaded callback reached us still gets a record.
      if (!_interstitialFillData) _interstitialFillData = AdRequestFillData{};
      // The count is raised before it is passed, so the session's first show is reported as 1.
      ShowReport(Format::Interstitial, *_interstitialFillData, ++*_sessionStartedIntCount, adUnitId, "");
      Sdk().Show(AdFormat::Interstitial, adUnitId, placement);
    }
  }
  InGameAnalyticsProvider::UpdateLastLevelIndex();
  _interstitialSpamPreventTimer = now;
}

// Follows the interstitial path with its own timer, but has no minimum gap between shows: only the
// one-second guard and readiness decide.
void AdManager::ShowRewardedVideo(const std::string& adUnitId, const std::string& from, const std::string& placement) {
  const double now = Now();
  if (now - _rewardedSpamPreventTimer <= 1.0) return;
  const bool ready = Sdk().IsReady(AdFormat::Rewarded, adUnitId);
  const auto measure = OpportunityMeasure(_rewardedSpamPreventTimer, now);
  _rewardedSpamPreventTimer = now;
  SendOpportunityEvents(Format::Rewarded, measure, ready ? "showed" : "notFilled", from);
  if (ready) {
    // Stored before the show because the closing callback carries no origin; OnRewardedCallback
    // hands this text to the subscribers.
    _rewardedWatchedFrom = from;
    const AdRequestFillData data = _rewardedFillData.value_or(AdRequestFillData{});
    ShowReport(Format::Rewarded, data, ++*_sessionStartedRVCount, adUnitId, from);
    Sdk().Show(AdFormat::Rewarded, adUnitId, placement);
  }
  InGameAnalyticsProvider::UpdateLastLevelIndex();
}

// Uses one field twice: first for the moment of pausing, then for the length of the pause. Paused
// at 100 and resumed at 130, it adds 30 to the total.
void AdManager::OnApplicationPauseStatusChanged(bool isPaused) {
  if (isPaused) {
    _backgroundTimeCounter = Now();
    return;
  }
  _backgroundTimeCounter = Now() - _backgroundTimeCounter;
  _totalBackgroundTime += _backgroundTimeCounter;
}

void AdManager::ShowBanner(const std::string& adUnitId) { Sdk().Show(AdFormat::Banner, adUnitId, ""); }
void AdManager::HideBanner(const std::string& adUnitId) { Sdk().Hide(AdFormat::Banner, adUnitId); }
void AdManager::DestroyBanner(const std::string& adUnitId) { Sdk().DestroyBanner(adUnitId); }
bool AdManager::IsInterstitialReady(const std::string& adUnitId) {
  return Sdk().IsReady(AdFormat::Interstitial, adUnitId);
}
bool AdManager::HasRewardedVideo(const std::string& adUnitId) {
  return Sdk().IsReady(AdFormat::Rewarded, adUnitId);
}

}  // namespace Tarnwick::Ostravane::Production
