// Class-level state of the system (static events and fields) registers a reset function here,
// so that every fresh World starts from a clean slate and no test sees another's leftovers.
#pragma once

#include <functional>

namespace Engine {

class StaticState {
 public:
  // Registers a reset function; called for statics with static storage duration only.
  static void Register(std::function<void()> reset);
  // Runs every registered reset function (World's constructor does this).
  static void ResetAll();
};

// A static field that goes back to its initial value at every reset.
template <class T>
class StaticField {
 public:
  explicit StaticField(T initial = T{}) : _initial(initial), _value(initial) {
    StaticState::Register([this] { _value = _initial; });
  }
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
};

}  // namespace Engine
