// The crash-report SDK: initialisation, its collection switch, breadcrumbs, caught exceptions,
// custom keys and the user id.
#pragma once

#include <string>
#include <vector>

namespace Sdk::CrashReports {

class ICrashReports {
 public:
  virtual ~ICrashReports() = default;
  virtual void Initialize() = 0;
  virtual bool IsCollectionEnabled() const = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void Log(const std::string& message) = 0;
  virtual void RecordException(const std::string& text) = 0;
  // An exception caught and survived, with the frames of its throw, innermost first.
  virtual void RecordNonFatal(const std::string& type, const std::string& message, const std::string& where,
                              const std::vector<std::string>& throwSite) = 0;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
};

}  // namespace Sdk::CrashReports
