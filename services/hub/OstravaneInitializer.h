// The bootstrapper in the boot scene: sets the invariant culture, starts the services in their
// order, waits for remote configuration (or its grace delay), loads the main scene and announces
// its first frame with MainSceneLoaded.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "services/hub/OnceEvent.h"

namespace Tarnwick::Ostravane::Production {

class BehaviourStartTracker;

class OstravaneInitializer final : public Engine::Component {
 public:
  // Raised once, on the first frame of the main scene; a later subscriber is called at once and
  // not kept.
  static inline OnceEvent<> MainSceneLoaded{};
  static bool IsMainSceneLoaded() { return MainSceneLoaded.HasHappened(); }

  // Authored: the scene to load once remote configuration has answered.
  std::string _mainSceneName;

  // The permission routine: on this platform there is no prompt; `onComplete` runs one frame later.
  void RequestATT(std::function<void()> onComplete);
  void RegisterAppAttribution();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::Routine PermissionRoutine(std::function<void()> onComplete);
  void OnPermissionComplete();
  void OnFetchingCompleted(bool success);
  void ProbeOptionalFramework();
  void OnSceneLoaded(const std::string& scene);
  void OnTrackerStarted();

  // The optional level framework, looked up by type name; this program carries none of it.
  std::optional<std::string> _miniGameSystemType;
  std::optional<std::string> _microGameSystemType;
  std::optional<std::string> _levelManagerType;
  bool _isOldMGSystem = false;

  Engine::SubscriptionId _fetchingCompleted = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _sceneLoaded = Engine::NO_SUBSCRIPTION;
  Engine::SubscriptionId _trackerStarted = Engine::NO_SUBSCRIPTION;
  Engine::Handle<BehaviourStartTracker> _tracker;
};

}  // namespace Tarnwick::Ostravane::Production
