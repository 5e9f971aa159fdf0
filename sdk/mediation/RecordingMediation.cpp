/*
 * Simulates an ad SDK's load, show, close and pay cycle with timed answers in place of real ads. A
 * filled load marks its format and unit ready and keeps the ad info, Show uses up that readiness,
 * and EndShow closes the ad whether its time ran out or the person closed it. Outcomes travel
 * through Deliver, which records a callback before handing it to the listener. Delayed steps can't
 * be withdrawn, so they carry a serial and do nothing once it has moved on. Consent runs beside
 * this, with one dialog answering every waiter.
 */
#include "sdk/mediation/RecordingMediation.h"

#include "engine/prefs/Prefs.h"
#include "sdk/records/RecordWriter.h"

namespace Sdk::Mediation {

// These names also form the settings paths built by Key, so changing one changes which settings
// are read as well as what the record says.
const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

nlohmann::ordered_json ToJson(const AdInfo& info) {
  nlohmann::ordered_json waterfall = nlohmann::ordered_json::array();
  for (const auto& entry : info.waterfall)
    waterfall.push_back({{"network", entry.networkName}, {"latencyMillis", entry.latencyMillis}});
  return {{"adUnitIdentifier", info.adUnitIdentifier}, {"format", info.format},
          {"networkName", info.networkName},           {"networkPlacement", info.networkPlacement},
          {"placement", info.placement},               {"revenue", info.revenue},
          {"revenuePrecision", info.revenuePrecision}, {"waterfallName", info.waterfallName},
          {"waterfallTestName", info.waterfallTestName}, {"latencyMillis", info.latencyMillis},
          {"waterfall", waterfall}};
}

namespace {

// The format as the SDK names it in its ad info.
const char* InfoFormat(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
  }
  return "?";
}

}  // namespace

// Builds the path of a per-format setting: Rewarded with "fill" gives "mediation.rewarded.fill".
std::string RecordingMediation::Key(AdFormat format, const std::string& path) const {
  return std::string("mediation.") + FormatName(format) + "." + path;
}

// Load calls this with an empty placement, since the placement is known only at Show, which fills
// it into its own copy. The latency comes in seconds and is kept in milliseconds, so 0.5 becomes
// 500.
AdInfo RecordingMediation::FilledAdInfo(AdFormat format, const std::string& unit, const std::string& placement,
                                        double latency) const {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.format = InfoFormat(format);
  info.placement = placement;
  info.latencyMillis = latency * 1000.0;
  info.networkName = Settings().Text("mediation.adInfo.networkName", "");
  info.networkPlacement = Settings().Text("mediation.adInfo.networkPlacement", "");
  info.creativeIdentifier = Settings().Text("mediation.adInfo.creativeIdentifier", "");
  info.revenuePrecision = Settings().Text("mediation.adInfo.revenuePrecision", "undefined");
  info.waterfallName = Settings().Text("mediation.adInfo.waterfallName", "");
  info.waterfallTestName = Settings().Text("mediation.adInfo.waterfallTestName", "");
  // A format may pay differently from the others.
  info.revenue = Settings().Number(Key(format, "revenue"), Settings().Number("mediation.adInfo.revenue", 0.0));
  if (const auto* node = Settings().Node("mediation.adInfo.waterfall"); node && node->is_array())
    for (const auto& entry : *node)
      if (entry.is_object())
        info.waterfall.push_back({entry.value("network", std::string()), entry.value("latencyMillis", 0.0)});
  return info;
}

// The listener is looked up when the answer runs, not when it is queued, so one set in the
// meantime still gets the callback.
void RecordingMediation::Deliver(double seconds, AdCallback callback, std::function<bool()> stillDue) {
  Answer(seconds, [this, callback = std::move(callback), stillDue = std::move(stillDue)] {
    if (stillDue && !stillDue()) return;
    nlohmann::ordered_json fields{{"callback", callback.callback}, {"format", FormatName(callback.format)},
                                  {"unit", callback.unit}};
    if (!callback.placement.empty()) fields["placement"] = callback.placement;
    if (!callback.error.empty()) {
      fields["error"] = callback.error;
      fields["errorCode"] = callback.errorCode;
    }
    if (callback.hasAdInfo) fields["adInfo"] = ToJson(callback.adInfo);
    // Noted before the listener runs, so calls the listener makes in response come after their
    // cause in the record.
    Note("callback", fields);
    // Balances the increment in EndShow. It happens before the listener is called, so a listener
    // handling "hidden" no longer finds this ad counted as open.
    if (callback.callback == "hidden") --_closesOnTheirWay;
    if (_listener) _listener(callback);
  });
}

void RecordingMediation::Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                                    std::function<void(const SdkConfiguration&)> initialized) {
  Note("initialize", {{"sdkKey", Fingerprint(sdkKey)}, {"units", units}});
  // The settings are read at the call, but IsInitialized, IsConsentRegion and CountryCode change
  // only once the delayed answer runs.
  SdkConfiguration config{Settings().Flag("mediation.consentRegion", false),
                          Settings().Text("mediation.countryCode", "")};
  Answer(Settings().Number("mediation.initializeLatencySeconds", 0.1), [this, config, initialized = std::move(initialized)] {
    _initialized = true;
    _configuration = config;
    Note("callback", {{"callback", "sdk_initialized"}, {"consentRegion", config.consentRegion},
                      {"countryCode", config.countryCode}});
    if (initialized) initialized(config);
  });
}

void RecordingMediation::Load(AdFormat format, const std::string& unit) {
  Note("load", {{"format", FormatName(format)}, {"unit", unit}, {"placement", nullptr}});
  // Whether the load fills is drawn now, and both delayed answers below follow this one draw.
  const bool fills = Chance(Settings().Number(Key(format, "fill"), 1.0));
  const double latency = Settings().Number(Key(format, "loadLatencySeconds"), 0.5);
  AdCallback callback{fills ? "loaded" : "load_failed", format, unit, "", {}, fills, fills ? "" : "no fill",
                      fills ? 0 : 204};
  if (fills) callback.adInfo = FilledAdInfo(format, unit, "", latency);
  // Takes its own copy of the ad info before the callback is moved away below. It is queued ahead
  // of the callback with the same delay, so that the ad is ready by the time a "loaded" listener
  // tries to show it. A load without fill leaves an ad that was already ready untouched.
  Answer(latency, [this, format, unit, fills, info = callback.adInfo] {
    if (!fills) return;
    _ready.insert({static_cast<int>(format), unit});
    _loadedInfo[{static_cast<int>(format), unit}] = info;
    if (format == AdFormat::Banner) _bannerLoaded.insert(unit);
  });
  Deliver(latency, std::move(callback));
}

bool RecordingMediation::IsReady(AdFormat format, const std::string& unit) {
  const bool ready = _ready.count({static_cast<int>(format), unit}) > 0;
  // Every question the game asks the SDK is in the record, so each ad opportunity shows there.
  Note("is_ready", {{"format", FormatName(format)}, {"unit", unit}, {"ready", ready}});
  return ready;
}

void RecordingMediation::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  Note("show", {{"format", FormatName(format)}, {"unit", unit}, {"placement", placement}});
  if (format == AdFormat::Banner) {
    // A shown banner pays once per interval for as long as it stays shown.
    const int serial = ++_bannerSerial[unit];
    _bannerShown.insert(unit);
    PayBannerAfterInterval(unit, serial);
    return;
  }
  const std::pair<int, std::string> key{static_cast<int>(format), unit};
  // The loaded ad is used up here even if the display then fails, so another attempt needs a new
  // load.
  const bool wasReady = _ready.erase(key) > 0;
  // The failure chance comes last, so it is drawn only for an ad that is ready with no other on
  // screen.
  if (!wasReady || _showing || Chance(Settings().Number(Key(format, "displayFailure"), 0.0))) {
    Deliver(0, {"display_failed", format, unit, placement, {}, false,
                !wasReady ? "not ready" : _showing ? "another ad is showing" : "display failed", -23});
    return;
  }
  AdInfo info = _loadedInfo[key];
  info.placement = placement;
  const double length = Settings().Number(Key(format, "showSeconds"), 3.0);
  _showing = ShowingAd{format, unit, placement, Records::RecordClock(), length, info};
  // Ties the timer below to this showing. If ad A has serial 1 and is closed early, the serial
  // becomes 2 and ad B gets 3; A's timer then finds 3 instead of 1 and leaves B running.
  const int serial = ++_showSerial;
  Deliver(0, {"displayed", format, unit, placement, info, true, "", 0});
  Deliver(0, {"revenue_paid", format, unit, placement, info, true, "", 0});
  // Left alone, the ad ends after its length; a person may close it before (CloseFullscreenAd).
  Answer(length, [this, serial] {
    if (_showing && _showSerial == serial) EndShow(Settings().Flag("mediation.rewarded.grantsReward", true));
  });
}

// Needs an ad in _showing, which both callers check first. The reward is queued before "hidden",
// and `rewarded` has no effect for an interstitial.
void RecordingMediation::EndShow(bool rewarded) {
  const ShowingAd ad = *_showing;
  _showing.reset();
  ++_showSerial;
  // Keeps IsFullscreenAdOpen true between the end of the ad and the delivery of its "hidden"
  // callback.
  ++_closesOnTheirWay;
  if (ad.format == AdFormat::Rewarded && rewarded)
    Deliver(0, {"reward_received", ad.format, ad.unit, ad.placement, ad.info, true, "", 0});
  Deliver(0, {"hidden", ad.format, ad.unit, ad.placement, ad.info, true, "", 0});
}

void RecordingMediation::CloseFullscreenAd() {
  if (!_showing) return;
  // With a length of 3 seconds, closing after 1 grants no reward, while closing at 3 or later
  // grants it if the settings allow.
  const bool lengthPassed = Records::RecordClock() - _showing->shownAt >= _showing->length;
  EndShow(lengthPassed && Settings().Flag("mediation.rewarded.grantsReward", true));
}

// Each run queues the next, so a banner shown at 0 with an interval of 10 seconds pays at 10, 20
// and so on. While the banner isn't loaded the pace goes on without paying.
void RecordingMediation::PayBannerAfterInterval(const std::string& unit, int serial) {
  const double interval = Settings().Number("mediation.banner.revenueIntervalSeconds", 10.0);
  // Without this stop, a zero interval would queue itself again with no delay, endlessly.
  if (interval <= 0) return;
  Answer(interval, [this, unit, serial] {
    if (_bannerSerial[unit] != serial) return;  // hidden, destroyed or shown anew since
    if (_bannerLoaded.count(unit)) {
      const auto info = _loadedInfo[{static_cast<int>(AdFormat::Banner), unit}];
      Deliver(0, {"revenue_paid", AdFormat::Banner, unit, "", info, true, "", 0});
    }
    PayBannerAfterInterval(unit, serial);
  });
}

void RecordingMediation::Hide(AdFormat format, const std::string& unit) {
  Note("hide", {{"format", FormatName(format)}, {"unit", unit}, {"placement", nullptr}});
  // Only a banner is taken down by Hide; for the other formats the call is just recorded. The
  // banner stays loaded, so a later Show needs no new load.
  if (format == AdFormat::Banner) {
    ++_bannerSerial[unit];
    _bannerShown.erase(unit);
  }
}

// A banner may be shown before its load completes, so it counts as visible only when both have
// happened.
bool RecordingMediation::IsBannerVisible() const {
  for (const auto& unit : _bannerShown)
    if (_bannerLoaded.count(unit)) return true;
  return false;
}

// Creating also starts the load, but the banner stays out of sight and earns nothing until Show.
void RecordingMediation::CreateBanner(const std::string& unit, BannerPosition) {
  Note("create_banner", {{"unit", unit}, {"position", "bottom_center"}});
  Load(AdFormat::Banner, unit);
}

void RecordingMediation::SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) {
  Note("set_banner_background", {{"unit", unit}, {"color", {r, g, b, a}}});
}

void RecordingMediation::DestroyBanner(const std::string& unit) {
  Note("destroy_banner", {{"unit", unit}});
  // The serial is raised, not erased: a count starting over would give the next showing 1 again,
  // and a payment still waiting from the first showing would take it for its own.
  ++_bannerSerial[unit];
  _bannerLoaded.erase(unit);
  _bannerShown.erase(unit);
  _ready.erase({static_cast<int>(AdFormat::Banner), unit});
}

// Without bound prefs there is nowhere to keep an answer, so this reports 0, none yet.
int RecordingMediation::ConsentAnswer() const {
  return Engine::Prefs::Bound() ? Engine::Prefs::GetInt(CONSENT_KEY, 0) : 0;
}

void RecordingMediation::SetConsentAnswer(int answer) {
  Note("set_consent", {{"answer", answer == 1 ? "granted" : answer == 2 ? "refused" : "none"}});
  const int before = ConsentAnswer();
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(CONSENT_KEY, answer);
  // Compares the kept answer before and after, so storing the same answer again raises nothing,
  // nor does a call without bound prefs.
  if (ConsentAnswer() != before) ConsentAnswerChanged.Raise(answer);
}

// A waiting entry is what marks the dialog as open, so even an empty callback is added to the
// list.
void RecordingMediation::ShowConsentDialog(std::function<void(int answer)> onAnswered) {
  const bool open = !_consentWaiters.empty();
  _consentWaiters.push_back(std::move(onAnswered));
  if (open) return;  // joins the dialog on screen
  Note("show_consent_dialog");
  if (_consentPresenter) {
    // The presenter's answer goes through Answer as well, so the waiters aren't called from inside
    // the presenter's own code.
    _consentPresenter([this](int answer) { Answer(0, [this, answer] { AnswerConsent(answer); }); });
    return;
  }
  // Any setting other than "accept" counts as a refusal.
  const int answer = Settings().Text("mediation.consentAnswer", "accept") == "accept" ? 1 : 2;
  Answer(Settings().Number("mediation.consentDialogSeconds", 0.5), [this, answer] { AnswerConsent(answer); });
}

void RecordingMediation::AnswerConsent(int answer) {
  SetConsentAnswer(answer);
  // The answer is already stored when the waiters run. The list is emptied before they are called,
  // so a waiter that asks again opens a new dialog and doesn't change the list being walked.
  auto waiters = std::move(_consentWaiters);
  _consentWaiters.clear();
  for (auto& waiter : waiters)
    if (waiter) waiter(answer);
}

}  // namespace Sdk::Mediation
