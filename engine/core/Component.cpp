/*
 * Turns changes in a component's enabled flag and its object's activity into lifecycle callbacks.
 * SetEnabled records the flag and RefreshActiveState compares the wanted state with the last one
 * delivered, running OnCreate, OnEnable or OnDisable as needed. Attach must come first, since
 * without an owner a refresh does nothing.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <atomic>

#include "engine/core/CaughtException.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() = default;

std::size_t Detail::NewTypeSlot() {
  static std::atomic<std::size_t> next{0};
  // The atomic increment gives types first used on different threads distinct slots: 0, 1, 2 and
  // so on.
  return next++;
}

// Must run inside the catch block, as GuardedCall does, because the report reads the exception
// being handled.
void Detail::LogCallbackException(const Component& component, const char* callback) {
  const std::string where = std::string(callback) + " of '" + component.Name() + "'";
  ReportCurrentException("Exception in " + where, where, &component.Owner());
}

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_owner) _owner->GetWorld().NoteStructureChanged();
  RefreshActiveState();
}

bool Component::IsActiveAndEnabled() const { return _live; }

void Component::Attach(SceneObject& owner, int executionOrder, unsigned long long creationIndex,
                       std::size_t classSlot) {
  _owner = &owner;
  _classSlot = classSlot;
  _executionOrder = executionOrder;
  _creationIndex = creationIndex;
}

void Component::RefreshActiveState() {
  if (!_owner || _destroyed) return;
  World& world = _owner->GetWorld();
  if (world.IsBuilding() && !_created) {
    // The build runs the callbacks when it ends; that includes a component created earlier on
    // an inactive object that the build activates.
    auto& pending = world._buildPending;
    if (std::find(pending.begin(), pending.end(), this) == pending.end()) pending.push_back(this);
    return;
  }
  const bool activeInHierarchy = _owner->ActiveInHierarchy();
  // Done before the liveness checks, so a disabled component's routines stop too.
  if (!activeInHierarchy) world.Routines().StopAllFor(*this);

  // Creation waits for the object's first activation.
  if (!_created) {
    if (!activeInHierarchy || _destroyPending) return;
    // Set before the call, so a SetEnabled inside OnCreate cannot run OnCreate again.
    _created = true;
    Detail::GuardedCall(*this, "OnCreate", [this] { OnCreate(); });
    if (_destroyed) return;
  }
  // Activity is read afresh because OnCreate may have deactivated the object or disabled this
  // component.
  const bool shouldBeLive = _enabled && _owner->ActiveInHierarchy() && !_destroyPending;
  if (shouldBeLive && !_live) {
    // Set before OnEnable, so if that disables the component, the nested refresh sees it live and
    // runs OnDisable.
    _live = true;
    if (!_everEnabled) {
      _everEnabled = true;
      world.ComponentBecameLive(*this);
    }
    Detail::GuardedCall(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!shouldBeLive && _live) {
    _live = false;
    Detail::GuardedCall(*this, "OnDisable", [this] { OnDisable(); });
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled flag is not tested: a disabled component on an active object may start routines.
  if (!_owner || !_owner->ActiveInHierarchy() || _destroyPending) {
    Log::Error("Routine couldn't be started because the object '" + (_owner ? _owner->Name() : std::string("?")) +
               "' is inactive or destroyed.", _owner);
    return {};
  }
  return _owner->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle.Reset();
}

void Component::StopAllRoutines() {
  if (_owner) _owner->GetWorld().Routines().StopAllFor(*this);
}

}  // namespace Engine
