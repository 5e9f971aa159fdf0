// Checked handles: a Handle<T> answers "does the object still exist?" instead of dangling.
// Every SceneObject and Component owns a life token; a handle keeps a weak reference to it, so a
// handle to a destroyed object reads as empty, however the memory was reused since.
#pragma once

#include <memory>

namespace Engine {

// Owned by each object; handles and tween guards watch it.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object) {
      _ptr = object;
      _life = object->Life();
    }
  }
  template <class U>
  Handle(const Handle<U>& other) : _ptr(other.Raw()), _life(other.LifeRef()) {}

  // The object, or nullptr once it has been destroyed.
  T* Get() const {
    auto life = _life.lock();
    return (life && life->alive) ? _ptr : nullptr;
  }
  bool Exists() const { return Get() != nullptr; }
  explicit operator bool() const { return Exists(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    _ptr = nullptr;
    _life.reset();
  }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  // For conversions between handle types; do not keep the raw pointer.
  T* Raw() const { return _ptr; }
  const std::weak_ptr<LifeToken>& LifeRef() const { return _life; }

 private:
  T* _ptr = nullptr;
  std::weak_ptr<LifeToken> _life;
};

// Base of everything a handle can point at.
class Object {
 public:
  Object() : _life(std::make_shared<LifeToken>()) {}
  virtual ~Object() { _life->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return _life; }
  // A guard for code that must stop touching this object once it is gone (tweens, callbacks).
  std::weak_ptr<const void> Guard() const { return std::static_pointer_cast<const void>(_life); }

 private:
  std::shared_ptr<LifeToken> _life;
};

}  // namespace Engine
