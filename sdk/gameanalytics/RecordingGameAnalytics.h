// The game-analytics adapter: initialises at once (the SDK queues events until it is ready) and
// records every call in gameanalytics.jsonl, the keys only as fingerprints.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/gameanalytics/IGameAnalytics.h"

namespace Sdk::GameAnalytics {

class RecordingGameAnalytics final : public IGameAnalytics, public AdapterBase {
 public:
  explicit RecordingGameAnalytics(const AdapterContext& context) : AdapterBase("gameanalytics", context) {}
  void Initialize(const std::string& gameKey, const std::string& secretKey) override {
    Note("initialize", {{"gameKey", Fingerprint(gameKey)}, {"secretKey", Fingerprint(secretKey)}});
    _initialized = true;
  }
  bool IsInitialized() const override { return _initialized; }
  void DesignEvent(const std::string& event, std::optional<double> value) override {
    Note("design_event", {{"event", event}, {"value", value ? nlohmann::ordered_json(Records::Tidy(*value)) : nullptr}});
  }
  void SetEventSubmission(bool enabled) override { Note("set_event_submission", {{"enabled", enabled}}); }

 private:
  bool _initialized = false;
};

}  // namespace Sdk::GameAnalytics
