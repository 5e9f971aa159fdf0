// Base of every behaviour attached to a scene object. This header is where the callback order
// is written down, once.
//
// Life of a component:
//   OnCreate   once, when it is added (for a scene or a template being built: after every object
//              of it exists, in execution order).
//   OnEnable   right after OnCreate when enabled and its object is active in the hierarchy, and
//              again each time it becomes enabled-and-active.
//   OnFirstFrame  once, at the start of the next frame's update phase after it was first
//              enabled-and-active; always before its first OnFrame.
//   OnFrame / OnAfterFrame   every frame while enabled-and-active.
//   OnPhysicsStep            every fixed step while enabled-and-active.
//   OnContactBegin / OnTriggerEnter   after a physics step, for colliders on this object.
//   OnAnimatorIK              during the animator's IK pass, for components on the animator's object.
//   OnFocusChanged / OnPause  application focus and pause, to every live component.
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy).
//   OnDestroy  once, when it is destroyed (at the end of the frame in which Destroy was called).
//
// Execution order: an integer per class, default 0, lower first, ties by creation order. A class
// sets it with `static constexpr Engine::ScriptOrder SCRIPT_ORDER{-1000};`. It orders creation,
// enable, first-frame and frame callbacks.
//
// Timed routines run on a component: they go on while it is disabled and stop when its object is
// deactivated or it is destroyed.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class World;
struct ContactInfo;
struct TriggerInfo;

// Class attribute for the execution order (see above).
struct ScriptOrder {
  int order = 0;
  constexpr explicit ScriptOrder(int o) : order(o) {}
};

namespace Detail {
std::size_t NewTypeSlot();
// A small number per C++ type, handed out on first use, for tables indexed by type.
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NewTypeSlot();
  return slot;
}
}  // namespace Detail

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::SCRIPT_ORDER.order; }) {
    return T::SCRIPT_ORDER.order;
  } else {
    return 0;
  }
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyPending; }
  int ExecutionOrder() const { return _executionOrder; }
  unsigned long long CreationIndex() const { return _creationIndex; }
  // Detail::TypeSlot of the class it was added as.
  std::size_t ClassSlot() const { return _classSlot; }

  // Starts a timed routine hosted by this component; it runs at once up to its first wait.
  // Refused (an error in the log, an empty handle) when the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  friend class SceneObject;
  friend class World;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnPhysicsStep() {}

 public:
  // Delivered by the physics world and the animator; public so those systems can call them.
  virtual void OnContactBegin(const ContactInfo& contact) {}
  virtual void OnTriggerEnter(const TriggerInfo& trigger) {}
  virtual void OnAnimatorIK(int layer) {}
  virtual void OnFocusChanged(bool hasFocus) {}
  virtual void OnPause(bool paused) {}

 protected:
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  void Attach(SceneObject& owner, int executionOrder, unsigned long long creationIndex, std::size_t classSlot);
  // Brings the callbacks in line with enabled-and-active: enable or disable as needed.
  void RefreshActiveState();

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;       // OnCreate has run
  bool _live = false;          // OnEnable has run without a matching OnDisable
  bool _everEnabled = false;   // has been enabled-and-active at least once
  bool _firstFrameDone = false;
  bool _inFrameList = false;
  bool _destroyPending = false;
  bool _destroyed = false;
  int _executionOrder = 0;
  unsigned long long _creationIndex = 0;
  std::size_t _classSlot = 0;
};

template <class T>
concept ComponentType = std::derived_from<T, Component>;

namespace Detail {
// What a dynamic_cast from a component of one class to some T gave, remembered per class: the
// answer, and where the T lies inside the component, are the same for every object of a class.
struct CastMemo {
  bool known = false;
  bool isA = false;
  std::ptrdiff_t offset = 0;
};

// The component as a T, or nullptr, without walking the class hierarchy on every call: a final
// class is known by the slot of the class the component was added as; for anything else the
// first dynamic_cast from each class is remembered. Main thread only, like the rest of the scene.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::derived_from<T, Component>) {
    return c->ClassSlot() == TypeSlot<T>() ? static_cast<T*>(c) : nullptr;
  } else {
    static std::vector<CastMemo> memo;  // by class slot
    const std::size_t slot = c->ClassSlot();
    if (slot < memo.size() && memo[slot].known) {
      const CastMemo& m = memo[slot];
      return m.isA ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + m.offset) : nullptr;
    }
    T* t = dynamic_cast<T*>(c);
    if (slot >= memo.size()) memo.resize(slot + 1);
    memo[slot] = CastMemo{true, t != nullptr, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0};
    return t;
  }
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}
}  // namespace Detail

namespace Detail {
// Logs an exception thrown out of a callback of `component` (as the engines do) so that one
// broken behaviour never takes the frame down with it.
void LogCallbackException(const Component& component, const char* callback);

template <class F>
void GuardedCall(const Component& component, const char* callback, F&& call) {
  try {
    call();
  } catch (...) {
    LogCallbackException(component, callback);
  }
}
}  // namespace Detail

}  // namespace Engine
