// The attribution adapter: the advertising id and the attribution come from the settings
// ("attribution"), the attribution once, after its delay; records every call in attribution.jsonl.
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
  bool Started() const { return _started; }

 private:
  bool _started = false;
};

}  // namespace Sdk::Attribution
