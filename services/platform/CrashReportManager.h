// Crash reports: logs, keys and caught exceptions handed to the crash-report SDK. Its start-up
// step has nothing to do: the SDK comes up with the analytics backend's shared initialisation,
// and the manager counts as ready once that has succeeded.
#pragma once

#include <exception>
#include <string>

namespace Tarnwick::Ostravane::Production {

class ICrashReportManager {
 public:
  virtual ~ICrashReportManager() = default;
  virtual bool IsCrashReportCollectionEnabled() const = 0;
  virtual void SetIsCrashReportCollectionEnabled(bool enabled) = 0;
  virtual void Initialize() = 0;
  virtual void Log(const std::string& message) = 0;
  virtual void LogException(const std::exception& exception) = 0;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetUserId(const std::string& identifier) = 0;
};

// Also the service layer's listener for the exceptions the engine catches inside components: from
// Initialize until it goes, each is sent on as a non-fatal report with the frames of its throw.
class CrashReportManager final : public ICrashReportManager {
 public:
  CrashReportManager() = default;
  ~CrashReportManager() override;
  CrashReportManager(const CrashReportManager&) = delete;
  CrashReportManager& operator=(const CrashReportManager&) = delete;
  bool IsCrashReportCollectionEnabled() const override;
  void SetIsCrashReportCollectionEnabled(bool enabled) override;
  void Initialize() override;
  void Log(const std::string& message) override;
  void LogException(const std::exception& exception) override;
  void SetCustomKey(const std::string& key, const std::string& value) override;
  void SetUserId(const std::string& identifier) override;
  bool IsInitialized() const;
};

}  // namespace Tarnwick::Ostravane::Production
