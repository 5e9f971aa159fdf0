/*
 * Plays the attribution service from settings and records each call as it is made. Start and
 * GetAdvertisingId read their values at once but reply through Answer, so callers get them on a
 * later frame. The tracking calls only write a record and expect no reply.
 */
#include "sdk/attribution/RecordingAttribution.h"

namespace Sdk::Attribution {

namespace {

// Each pair becomes a two-element array, such as ["a","1"], so order and repeated keys survive. No
// pairs give an empty array.
nlohmann::ordered_json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& [k, v] : pairs) out.push_back({k, v});
  return out;
}

}  // namespace

void RecordingAttribution::Start(const std::string& appToken, const std::string& environment,
                                 std::function<void(const AttributionInfo&)> attributed) {
  Note("start", {{"appToken", Fingerprint(appToken)}, {"environment", environment}});
  // Set immediately, whereas Attribution() stays empty until the delayed answer, one second later
  // by default.
  _started = true;
  AttributionInfo info{Settings().Text("attribution.network", "Organic"), Settings().Text("attribution.trackerToken", ""),
                       Settings().Text("attribution.adid", "")};
  Answer(Settings().Number("attribution.attributionAfterSeconds", 1.0), [this, info, attributed = std::move(attributed)] {
    // Stored before the callback runs, so a callback that asks Attribution() already finds the
    // value.
    _attribution = info;
    Note("attribution_changed", {{"network", info.network}});
    if (attributed) attributed(info);
  });
}

void RecordingAttribution::GetAdvertisingId(std::function<void(const std::string&)> done) {
  const std::string id = Settings().Text("attribution.advertisingId", "");
  Note("get_advertising_id", {{"id", id}});
  Answer(Settings().Number("attribution.advertisingIdLatencySeconds", 0.0), [done = std::move(done), id] {
    if (done) done(id);
  });
}

// A missing revenue or currency is recorded as null, which keeps "no revenue" distinct from a
// revenue of 0.
void RecordingAttribution::TrackEvent(const AttributionEvent& event) {
  Note("track_event",
       {{"token", event.token},
        {"callback", Pairs(event.callback)},
        {"partner", Pairs(event.partner)},
        {"revenue", event.revenue ? nlohmann::ordered_json(Records::Tidy(*event.revenue)) : nullptr},
        {"currency", event.currency ? nlohmann::ordered_json(*event.currency) : nullptr},
        {"transactionId", event.transactionId},
        {"callbackId", event.callbackId}});
}

void RecordingAttribution::TrackAdRevenue(const AdRevenue& r) {
  Note("track_ad_revenue", {{"source", r.source}, {"revenue", Records::Tidy(r.revenue)}, {"currency", r.currency},
                            {"network", r.network}, {"unit", r.unit}, {"placement", r.placement}});
}

}  // namespace Sdk::Attribution
