// A shared pointer read and swapped from any thread. The browser build runs the program on one
// thread and its standard library has no atomic shared pointer, so a plain one with the same
// load / store / compare-exchange calls serves.
#pragma once

#include <memory>
#include <utility>

namespace Platform {

template <class T>
class AtomicShared {
 public:
  AtomicShared() = default;
  explicit AtomicShared(std::shared_ptr<T> value) : _value(std::move(value)) {}

  std::shared_ptr<T> load() const { return _value; }
  void store(std::shared_ptr<T> value) { _value = std::move(value); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    if (_value == expected) {
      _value = std::move(desired);
      return true;
    }
    expected = _value;
    return false;
  }

 private:
  std::shared_ptr<T> _value;
};

}  // namespace Platform
