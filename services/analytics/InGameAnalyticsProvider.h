// The game-progress parameters traced events carry: what the player last touched, the level they
// are on and the level of the previous ad opportunity. The game answers the level questions
// through hooks it registers at start; the service layer never reaches into the game itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"
#include "services/analytics/AnalyticsParameters.h"

namespace Engine {
class World;
}

namespace AnalyticBindings {

using Tarnwick::Ostravane::ParameterMap;
using Tarnwick::Ostravane::SharedParameters;

// What the game tells the provider; each answers through its callback (or not at all).
class IGameProgressHooks {
 public:
  virtual ~IGameProgressHooks() = default;
  virtual void GetCurrentLevelIndex(const std::function<void(int)>& callback) = 0;
  virtual void GetCurrentLevelTag(const std::function<void(const std::string&)>& callback) = 0;
  virtual void GetAdditionalAnalytics(const std::function<void(const ParameterMap&)>& callback) = 0;
};

class InGameAnalyticsProvider {
 public:
  static constexpr const char* NO_CLICKS_YET = "[NO_CLICKS_YET]";
  static constexpr const char* CACHED_DOWN = "[CachedTrack(Down)]";
  static constexpr const char* CACHED_UP = "[CachedTrack(Up)]";

  // The game's hooks; without them no level parameters are added.
  static void SetHooks(std::shared_ptr<IGameProgressHooks> hooks);

  static void Initialize();
  static SharedParameters GetGameProgressTracingParameters();  // a new map each call
  static void UpdateLastLevelIndex();

  static void OnTouchDownTracked(int touchCount);
  static void OnTouchUpTracked(int touchCount);

  // "Parent/Name" of the control found under touch `index` or the ones below it; empty when none.
  enum class Target { Down, Up };
  static std::string FindControlName(int index, Target target);

};

}  // namespace AnalyticBindings

namespace Tarnwick::Ostravane::Production {
using AnalyticBindings::InGameAnalyticsProvider;
}
