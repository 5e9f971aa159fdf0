// The social-platform SDK's app events: initialisation, app activation, app events with an
// optional value to sum, and the advertiser-id collection switch.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk::Facebook {

class IFacebook {
 public:
  virtual ~IFacebook() = default;
  virtual void Initialize(std::function<void()> initialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  // `params`: an object in insertion order.
  virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                           const nlohmann::ordered_json& params) = 0;
  virtual void SetAdvertiserIdCollection(bool enabled) = 0;
};

}  // namespace Sdk::Facebook
