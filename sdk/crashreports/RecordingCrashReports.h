// The crash-report adapter: records each call with its arguments in crashreports.jsonl.
#pragma once

#include "sdk/adapters/AdapterBase.h"
#include "sdk/crashreports/ICrashReports.h"

namespace Sdk::CrashReports {

class RecordingCrashReports final : public ICrashReports, public AdapterBase {
 public:
  explicit RecordingCrashReports(const AdapterContext& context) : AdapterBase("crashreports", context) {}
  void Initialize() override { Note("initialize"); }
  void Log(const std::string& message) override { Note("log", {{"message", message}}); }
  void RecordException(const std::string& text) override { Note("record_exception", {{"text", text}}); }
  void SetUserId(const std::string& id) override { Note("set_user_id", {{"id", id}}); }
};

}  // namespace Sdk::CrashReports
