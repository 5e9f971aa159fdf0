// The global save-now event, raised when the application loses focus or is paused and when a
// level has ended; listeners write what they keep in memory to the store.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace Game::Scripts::Events {

class SaveEvent {
 public:
  static Engine::SubscriptionId StartListening(std::function<void()> callback) { return _e.Subscribe(std::move(callback)); }
  static void StopListening(Engine::SubscriptionId id) { _e.Unsubscribe(id); }
  static void Raise() { _e.Raise(); }

 private:
  static inline Engine::StaticEvent<> _e{};
};

}  // namespace Game::Scripts::Events
