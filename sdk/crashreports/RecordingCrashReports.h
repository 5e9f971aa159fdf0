// The crash-report adapter: records each call with its arguments in crashreports.jsonl. The
// collection switch starts on, as the SDK's does.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/crashreports/ICrashReports.h"

namespace Sdk::CrashReports {

class RecordingCrashReports final : public ICrashReports, public AdapterBase {
 public:
  explicit RecordingCrashReports(const AdapterContext& context) : AdapterBase("crashreports", context) {}
  void Initialize() override { Note("initialize"); }
  bool IsCollectionEnabled() const override { return _collection; }
  void SetCollectionEnabled(bool enabled) override {
    _collection = enabled;
    Note("set_collection_enabled", {{"enabled", enabled}});
  }
  void Log(const std::string& message) override { Note("log", {{"message", message}}); }
  void RecordException(const std::string& text) override { Note("record_exception", {{"text", text}}); }
  void SetCustomKey(const std::string& key, const std::string& value) override {
    Note("set_custom_key", {{"key", key}, {"value", value}});
  }
  void SetUserId(const std::string& id) override { Note("set_user_id", {{"id", id}}); }

 private:
  bool _collection = true;
};

}  // namespace Sdk::CrashReports
