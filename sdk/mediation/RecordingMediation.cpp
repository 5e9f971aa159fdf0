#include "sdk/mediation/RecordingMediation.h"

#include "engine/prefs/Prefs.h"

namespace Sdk::Mediation {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

std::string RecordingMediation::Key(AdFormat format, const std::string& path) const {
  return std::string("mediation.") + FormatName(format) + "." + path;
}

nlohmann::ordered_json RecordingMediation::AdInfo(const std::string& placement) const {
  nlohmann::ordered_json info = nlohmann::ordered_json::object();
  if (const auto* node = Settings().Node("mediation.adInfo"); node && node->is_object())
    for (auto it = node->begin(); it != node->end(); ++it) info[it.key()] = *it;
  if (!placement.empty()) info["placement"] = placement;
  return info;
}

void RecordingMediation::Deliver(double seconds, AdCallback callback) {
  Answer(seconds, [this, callback = std::move(callback)] {
    nlohmann::ordered_json fields{{"callback", callback.callback}, {"format", FormatName(callback.format)},
                                  {"unit", callback.unit}};
    if (!callback.placement.empty()) fields["placement"] = callback.placement;
    if (!callback.error.empty()) fields["error"] = callback.error;
    if (!callback.adInfo.is_null()) fields["adInfo"] = callback.adInfo;
    Note("callback", fields);
    if (_listener) _listener(callback);
  });
}

void RecordingMediation::Initialize(const std::string& sdkKey, const std::vector<std::string>& units,
                                    std::function<void(const SdkConfiguration&)> initialized) {
  Note("initialize", {{"sdkKey", Fingerprint(sdkKey)}, {"units", units}});
  SdkConfiguration config{Settings().Flag("mediation.consentRegion", false),
                          Settings().Text("mediation.countryCode", "")};
  Answer(Settings().Number("mediation.initializeLatencySeconds", 0.1), [this, config, initialized = std::move(initialized)] {
    _initialized = true;
    Note("callback", {{"callback", "sdk_initialized"}, {"consentRegion", config.consentRegion},
                      {"countryCode", config.countryCode}});
    if (initialized) initialized(config);
  });
}

void RecordingMediation::Load(AdFormat format, const std::string& unit) {
  Note("load", {{"format", FormatName(format)}, {"unit", unit}, {"placement", nullptr}});
  const bool fills = Chance(Settings().Number(Key(format, "fill"), 1.0));
  AdCallback callback{fills ? "loaded" : "load_failed", format, unit, "", {}, fills ? "" : "no fill"};
  if (fills) callback.adInfo = AdInfo("");
  const double latency = Settings().Number(Key(format, "loadLatencySeconds"), 0.5);
  Answer(latency, [this, format, unit, fills] {
    if (fills) _ready.insert({static_cast<int>(format), unit});
  });
  Deliver(latency, std::move(callback));
}

bool RecordingMediation::IsReady(AdFormat format, const std::string& unit) const {
  return _ready.count({static_cast<int>(format), unit}) > 0;
}

void RecordingMediation::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  Note("show", {{"format", FormatName(format)}, {"unit", unit}, {"placement", placement}});
  const bool wasReady = _ready.erase({static_cast<int>(format), unit}) > 0;
  if (!wasReady || Chance(Settings().Number(Key(format, "displayFailure"), 0.0))) {
    Deliver(0, {"display_failed", format, unit, placement, {}, wasReady ? "display failed" : "not ready"});
    return;
  }
  const auto info = AdInfo(placement);
  Deliver(0, {"displayed", format, unit, placement, info, ""});
  Deliver(0, {"revenue_paid", format, unit, placement, info, ""});
  if (format == AdFormat::Banner) return;  // a banner stays until hidden
  const double length = Settings().Number(Key(format, "showSeconds"), 3.0);
  if (format == AdFormat::Rewarded && Settings().Flag("mediation.rewarded.grantsReward", true))
    Deliver(length, {"reward_received", format, unit, placement, info, ""});
  Deliver(length, {"hidden", format, unit, placement, info, ""});
}

void RecordingMediation::Hide(AdFormat format, const std::string& unit) {
  Note("hide", {{"format", FormatName(format)}, {"unit", unit}, {"placement", nullptr}});
}

int RecordingMediation::ConsentAnswer() const {
  return Engine::Prefs::Bound() ? Engine::Prefs::GetInt(CONSENT_KEY, 0) : 0;
}

void RecordingMediation::SetConsentAnswer(int answer) {
  Note("set_consent", {{"answer", answer == 1 ? "granted" : answer == 2 ? "refused" : "none"}});
  if (Engine::Prefs::Bound()) Engine::Prefs::SetInt(CONSENT_KEY, answer);
}

}  // namespace Sdk::Mediation
