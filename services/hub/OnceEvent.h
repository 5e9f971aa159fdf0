// An event that happens once: a handler that subscribes after it happened is called at once and
// not kept (there is nothing left for it to hear). Class-level ones go back to "not happened"
// and no subscribers at every world creation.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

template <class... Args>
class OnceEvent {
 public:
  using Callback = std::function<void(Args...)>;
  explicit OnceEvent(bool isStatic = true) {
    if (isStatic)
      _registration = Engine::StaticState::Register([this] {
        _event.Clear();
        _happened = false;
      });
  }
  ~OnceEvent() {
    if (_registration) Engine::StaticState::Unregister(_registration);
  }
  OnceEvent(const OnceEvent&) = delete;
  OnceEvent& operator=(const OnceEvent&) = delete;

  // NO_SUBSCRIPTION when the handler was called at once.
  Engine::SubscriptionId Subscribe(const Callback& callback) {
    if (_happened) {
      callback();
      return Engine::NO_SUBSCRIPTION;
    }
    return _event.Subscribe(callback);
  }
  void Unsubscribe(Engine::SubscriptionId id) { _event.Unsubscribe(id); }
  void Raise(Args... args) {
    _happened = true;
    _event.Raise(args...);
  }
  bool HasHappened() const { return _happened; }
  std::size_t SubscriberCount() const { return _event.SubscriberCount(); }

 private:
  Engine::Event<Args...> _event;
  bool _happened = false;
  Engine::StaticState::Registration _registration = 0;
};

}  // namespace Tarnwick::Ostravane::Production
