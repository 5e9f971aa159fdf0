// Multicast events. Subscribing and unsubscribing swap an immutable callback list atomically
// (lock-free for callers: a compare-and-swap loop), so a raise works on the list as it was when
// the raise began: handlers added or removed by a handler take effect from the next raise.
//
//   Event<int> Changed;
//   auto id = Changed.Subscribe([](int v) { ... });   // keep the id to unsubscribe
//   Changed.Unsubscribe(id);                           // safe twice, safe for unknown ids
//   Changed.Raise(3);
//
// StaticEvent is the same, reset to no subscribers at every World creation: use it for the
// class-level events of the system. LatchedEvent remembers that it happened and calls a late
// subscriber at once with the last arguments.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/StaticState.h"
#include "platform/AtomicShared.h"

namespace Engine {

using SubscriptionId = std::uint64_t;
inline constexpr SubscriptionId NO_SUBSCRIPTION = 0;

namespace Detail {
SubscriptionId NextSubscriptionId();
}

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() : _list(std::make_shared<const List>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  SubscriptionId Subscribe(Callback callback) {
    const SubscriptionId id = Detail::NextSubscriptionId();
    Swap([&](const List& old) {
      auto next = std::make_shared<List>(old);
      next->push_back({id, callback});
      return next;
    });
    return id;
  }

  // Removes the subscription; does nothing for an id that is not subscribed.
  void Unsubscribe(SubscriptionId id) {
    if (id == NO_SUBSCRIPTION) return;
    Swap([&](const List& old) {
      auto next = std::make_shared<List>();
      next->reserve(old.size());
      for (const auto& entry : old)
        if (entry.id != id) next->push_back(entry);
      return next;
    });
  }

  void Raise(Args... args) const {
    auto list = _list.load();
    for (const auto& entry : *list) entry.callback(args...);
  }

  bool HasSubscribers() const { return !_list.load()->empty(); }
  std::size_t SubscriberCount() const { return _list.load()->size(); }
  void Clear() { _list.store(std::make_shared<const List>()); }

 private:
  struct Entry {
    SubscriptionId id;
    Callback callback;
  };
  using List = std::vector<Entry>;

  template <class Make>
  void Swap(Make make) {
    std::shared_ptr<const List> current = _list.load();
    for (;;) {
      std::shared_ptr<const List> next = make(*current);
      if (_list.compare_exchange_weak(current, next)) return;
    }
  }

  Platform::AtomicShared<const List> _list;
};

// A class-level event: emptied at every World creation.
template <class... Args>
class StaticEvent : public Event<Args...> {
 public:
  StaticEvent() : _registration(StaticState::Register([this] { this->Clear(); })) {}
  ~StaticEvent() { StaticState::Unregister(_registration); }

 private:
  StaticState::Registration _registration;
};

// An event that remembers it happened: a handler that subscribes afterwards is called at once
// with the arguments of the last raise. Reset forgets it happened (and keeps the subscribers).
template <class... Args>
class LatchedEvent {
 public:
  using Callback = std::function<void(Args...)>;
  explicit LatchedEvent(bool isStatic = true) {
    if (isStatic)
      _registration = StaticState::Register([this] {
        _event.Clear();
        _last.reset();
      });
  }
  ~LatchedEvent() {
    if (_registration) StaticState::Unregister(_registration);
  }
  LatchedEvent(const LatchedEvent&) = delete;
  LatchedEvent& operator=(const LatchedEvent&) = delete;

  SubscriptionId Subscribe(Callback callback) {
    const SubscriptionId id = _event.Subscribe(callback);
    if (_last) std::apply(callback, *_last);
    return id;
  }
  void Unsubscribe(SubscriptionId id) { _event.Unsubscribe(id); }
  void Raise(Args... args) {
    _last = std::make_shared<std::tuple<std::decay_t<Args>...>>(args...);
    _event.Raise(args...);
  }
  bool HasHappened() const { return _last != nullptr; }
  void Reset() { _last.reset(); }
  std::size_t SubscriberCount() const { return _event.SubscriberCount(); }

 private:
  Event<Args...> _event;
  std::shared_ptr<std::tuple<std::decay_t<Args>...>> _last;
  StaticState::Registration _registration = 0;
};

// Unsubscribes on destruction, so a component's subscriptions end with it whatever path it leaves
// by. A component keeps its explicit unsubscribe points (UnregisterEvents, OnDestroy ...) and calls
// Reset there; the destructor is the backstop.
//
//   _grounded = ScopedSubscription::To(PlayerCharacterBehaviour::Grounded, [this] { ... });
//   _click = ScopedSubscription::On(buttonHandle, &Button::OnClick, [this] { ... });
//
// To is for events that outlive the subscriber (class-level events). On reaches the event through
// its owner's handle, for an owner that may be destroyed first: the event went with its owner, so
// there is then nothing left to unsubscribe from.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  template <class E>
  ScopedSubscription(E& event, SubscriptionId id)
      : _unsubscribe([&event, id] { event.Unsubscribe(id); }) {}

  template <class E, class F>
  [[nodiscard]] static ScopedSubscription To(E& event, F&& callback) {
    return ScopedSubscription(event, event.Subscribe(std::forward<F>(callback)));
  }

  // Owner is a handle (anything whose Get() returns the owner or nullptr); an owner that is
  // already gone gives an empty subscription.
  template <class Owner, class Member, class F>
  [[nodiscard]] static ScopedSubscription On(Owner owner, Member event, F&& callback) {
    auto* object = owner.Get();
    if (!object) return {};
    const SubscriptionId id = (object->*event).Subscribe(std::forward<F>(callback));
    ScopedSubscription scoped;
    scoped._unsubscribe = [owner, event, id] {
      if (auto* alive = owner.Get()) (alive->*event).Unsubscribe(id);
    };
    return scoped;
  }

  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ScopedSubscription(ScopedSubscription&& other) noexcept : _unsubscribe(std::move(other._unsubscribe)) {
    other._unsubscribe = nullptr;
  }
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    Reset();
    _unsubscribe = std::move(other._unsubscribe);
    other._unsubscribe = nullptr;
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  void Reset() {
    if (_unsubscribe) _unsubscribe();
    _unsubscribe = nullptr;
  }
  // True from subscribing until Reset (or the move that took it over).
  bool Active() const { return static_cast<bool>(_unsubscribe); }

 private:
  std::function<void()> _unsubscribe;
};

}  // namespace Engine
