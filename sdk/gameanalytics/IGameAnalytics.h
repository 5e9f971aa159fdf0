// The game-analytics SDK: initialisation with the game's keys, design events with an optional
// value, and the switch for sending events at all.
#pragma once

#include <optional>
#include <string>

namespace Sdk::GameAnalytics {

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void Initialize(const std::string& gameKey, const std::string& secretKey) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void DesignEvent(const std::string& event, std::optional<double> value) = 0;
  virtual void SetEventSubmission(bool enabled) = 0;
};


}  // namespace Sdk::GameAnalytics
