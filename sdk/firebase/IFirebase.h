// The analytics backend's three faces: the shared initialisation (which the analytics and the
// remote config both wait for), the analytics, and the remote config.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk::Firebase {

enum class DependencyStatus { Available, UnavailableOther };

class IFirebaseApp {
 public:
  virtual ~IFirebaseApp() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
};

// One analytics parameter: the backend knows strings, longs and doubles only.
struct Parameter {
  std::string key;
  enum class Type { String, Long, Double } type = Type::String;
  std::string text;
  long long integer = 0;
  double number = 0;
};

class IFirebaseAnalytics {
 public:
  virtual ~IFirebaseAnalytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& params) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual void Fetch(std::function<void(bool ok)> done) = 0;
  // Makes the fetched values the active ones (kept across runs); `ok` false when the activation
  // itself faulted, true otherwise, whether or not anything changed.
  virtual void Activate(std::function<void(bool ok)> done) = 0;
  virtual std::optional<nlohmann::json> Value(const std::string& key) const = 0;
  virtual std::map<std::string, nlohmann::json> ActiveValues() const = 0;
  // Where the active value of `key` came from, in the SDK's words: "Remote" (fetched and
  // activated), "Default" (an in-app default) or "Static" (none: the type's zero).
  virtual std::string ValueSource(const std::string& key) const = 0;
};

}  // namespace Sdk::Firebase
