// Class-level state of the system (static events and fields) registers a reset function here,
// so that every fresh World starts from a clean slate and no test sees another's leftovers.
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

class StaticState {
 public:
  using Registration = std::uint64_t;
  // Registers a reset function; the owner unregisters it when it goes (the class-level types
  // below do so themselves, so one that lives inside an object leaves nothing behind).
  static Registration Register(std::function<void()> reset);
  static void Unregister(Registration registration);
  // Runs every registered reset function (World's constructor does this).
  static void ResetAll();
};

// A static field that goes back to its initial value at every reset.
template <class T>
class StaticField {
 public:
  explicit StaticField(T initial = T{}) : _initial(initial), _value(initial) {
    _registration = StaticState::Register([this] { _value = _initial; });
  }
  ~StaticField() { StaticState::Unregister(_registration); }
  StaticField(const StaticField&) = delete;
  StaticField& operator=(const StaticField&) = delete;
  T& operator*() { return _value; }
  const T& operator*() const { return _value; }
  T* operator->() { return &_value; }
  StaticField& operator=(const T& v) {
    _value = v;
    return *this;
  }
  T& Get() { return _value; }

 private:
  T _initial;
  T _value;
  StaticState::Registration _registration = 0;
};

}  // namespace Engine
