// The app-events adapter: initialises after the latency of the settings ("facebook") and records
// every call in facebook.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/facebook/IFacebook.h"

namespace Sdk::Facebook {

// Initialize is the one call that gets an answer; the others write their line within the call,
// whether or not initialisation has finished.
class RecordingFacebook final : public IFacebook, public AdapterBase {
 public:
  explicit RecordingFacebook(const AdapterContext& context) : AdapterBase("facebook", context) {}
  void Initialize(std::function<void()> initialized) override {
    Note("initialize");
    // Even a latency of 0 is answered on a later frame, so IsInitialized() is still false just
    // after a first Initialize. The flag is set before the callback, which may therefore rely on
    // it.
    Answer(Settings().Number("facebook.initializeLatencySeconds", 0.0), [this, initialized = std::move(initialized)] {
      _initialized = true;
      if (initialized) initialized();
    });
  }
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override { Note("activate_app"); }
  void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                   const nlohmann::ordered_json& params) override {
    // A missing value is written as null, not 0, and null params become an empty object.
    Note("log_app_event", {{"name", name},
                           {"valueToSum", valueToSum ? nlohmann::ordered_json(Records::Tidy(*valueToSum)) : nullptr},
                           {"params", params.is_null() ? nlohmann::ordered_json::object() : params}});
  }
  void SetAdvertiserIdCollection(bool enabled) override { Note("set_advertiser_id_collection", {{"enabled", enabled}}); }

 private:
  bool _initialized = false;
};

}  // namespace Sdk::Facebook
