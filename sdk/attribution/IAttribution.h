// The attribution SDK: start with the app token, the attribution it finds, the advertising id,
// events with callback and partner parameters and revenue, and ad revenue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk::Attribution {

struct AttributionEvent {
  std::string token;  // names the event; not a secret
  std::vector<std::pair<std::string, std::string>> callback;
  std::vector<std::pair<std::string, std::string>> partner;
  std::optional<double> revenue;
  std::optional<std::string> currency;
  std::string transactionId;
  std::string callbackId;
};

struct AdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string unit;
  std::string placement;
};

struct AttributionInfo {
  std::string network;       // the tracker's name
  std::string trackerToken;
  std::string adid;          // the device id the service gives this install
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void Start(const std::string& appToken, const std::string& environment,
                     std::function<void(const AttributionInfo&)> attributed) = 0;
  // The attribution found so far; none until the service has answered.
  virtual std::optional<AttributionInfo> Attribution() const = 0;
  virtual void GetAdvertisingId(std::function<void(const std::string&)> done) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace Sdk::Attribution
