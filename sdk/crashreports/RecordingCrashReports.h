// The crash-report adapter: records each call with its arguments in crashreports.jsonl. The
// collection switch starts on, as the SDK's does. When it starts on a data folder it first records
// the fatal error reports a previous run left there ("fatal_report", with named frames) and
// removes each once its line is on disk.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/crashreports/ICrashReports.h"

namespace Sdk::CrashReports {

class RecordingCrashReports final : public ICrashReports, public AdapterBase {
 public:
  explicit RecordingCrashReports(const AdapterContext& context);
  void Initialize() override { Note("initialize"); }
  bool IsCollectionEnabled() const override { return _collection; }
  void SetCollectionEnabled(bool enabled) override {
    _collection = enabled;
    Note("set_collection_enabled", {{"enabled", enabled}});
  }
  void Log(const std::string& message) override { Note("log", {{"message", message}}); }
  void RecordException(const std::string& text) override { Note("record_exception", {{"text", text}}); }
  void RecordNonFatal(const std::string& type, const std::string& message, const std::string& where,
                      const std::vector<std::string>& throwSite) override {
    Note("record_non_fatal", {{"type", type}, {"message", message}, {"where", where}, {"throw_site", throwSite}});
  }
  void SetCustomKey(const std::string& key, const std::string& value) override {
    Note("set_custom_key", {{"key", key}, {"value", value}});
  }
  void SetUserId(const std::string& id) override { Note("set_user_id", {{"id", id}}); }

 private:
  bool _collection = true;
};

}  // namespace Sdk::CrashReports
