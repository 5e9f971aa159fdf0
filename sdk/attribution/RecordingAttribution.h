// The attribution adapter: the advertising id and the attribution come from the settings
// ("attribution"), the attribution (tracker name, token and device id) once, after its delay; records every call in attribution.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/attribution/IAttribution.h"

namespace Sdk::Attribution {

class RecordingAttribution final : public IAttribution, public AdapterBase {
 public:
  explicit RecordingAttribution(const AdapterContext& context) : AdapterBase("attribution", context) {}
  void Start(const std::string& appToken, const std::string& environment,
             std::function<void(const AttributionInfo&)> attributed) override;
  void GetAdvertisingId(std::function<void(const std::string&)> done) override;
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  std::optional<AttributionInfo> Attribution() const override { return _attribution; }
  bool Started() const { return _started; }

 private:
  bool _started = false;
  std::optional<AttributionInfo> _attribution;
};

}  // namespace Sdk::Attribution
