// The bridge between the remote configuration and its backend's SDK. It keeps its own copy of
// the values in force: a fetch activates new values in the SDK (kept there across runs), and
// they reach the game only when `UpdateCurrentConfig` takes them over.
//
// When the analytics backend fails to start, the bridge still raises `Initialized` (with
// `IsInited` false) so that remote configuration starts and start-up can end; every fetch then
// fails from its waiting routine on a later frame and the built-in values stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/hub/OnceEvent.h"

namespace Sdk::Firebase {
class IRemoteConfig;
}

namespace Tarnwick::Ostravane::Production {

// One activated value as the SDK hands it over, readable in each form.
struct ConfigValue {
  nlohmann::json value;
  std::string source = "Remote";  // as the SDK names it
};

class FirebaseRCManager {
 public:
  static void Initialize();
  static void FetchConfigAsync();
  static void UpdateCurrentConfig();

  // The value of `key` in the copy in force, or `defaultValue` when it is absent. A value that
  // does not convert to the asked form answers the default too, with one warning.
  static std::string GetStringValue(const std::string& key, const std::string& defaultValue);
  static double GetDoubleValue(const std::string& key, double defaultValue);
  static std::int64_t GetLongValue(const std::string& key, std::int64_t defaultValue);
  static bool GetBooleanValue(const std::string& key, bool defaultValue);

  static std::string ConfigID() { return GetStringValue("ConfigID", "FirstTime"); }
  static bool HasConfigInCache() { return !_currentConfig->empty(); }
  static std::string ConfigOrigin();
  static bool IsInited() { return *_isInited; }
  static Sdk::Firebase::IRemoteConfig* Instance() { return *_instance; }

  // A handler subscribing after it was raised is called at once and not kept.
  static inline OnceEvent<> Initialized{};
  static inline Engine::StaticEvent<bool> FetchCompleted{};

 private:
  static void DoAfterInit(std::function<void()> action);
  static const ConfigValue* Find(const std::string& key);

  static inline Engine::StaticField<bool> _isInited{false};
  static inline Engine::StaticField<Sdk::Firebase::IRemoteConfig*> _instance{nullptr};
  // In the order the SDK lists them; a key present twice keeps the later value.
  static inline Engine::StaticField<std::vector<std::pair<std::string, ConfigValue>>> _currentConfig{};
};

}  // namespace Tarnwick::Ostravane::Production
