// Settings of every collider; placing it in the simulation is the physics world's job.
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again must not make the physics world place the collider anew.
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
  _center = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  _friction = friction;
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  _bounciness = bounciness;
  ShapeChanged();
}

// Works from the transforms and settings alone, so it needs neither a flush nor a collider state.
Engine::Bounds Collider::Bounds() const {
  const Transform& t = GetTransform();
  return WorldBounds(t.TransformPoint(_center), t.Rotation(), glm::abs(t.LossyScale()));
}

RigidBody* Collider::AttachedBody() const {
  if (!_physics || !IsActiveAndEnabled()) return nullptr;
  // Flushing can create or replace _state, so _state is read only afterwards.
  _physics->Flush();
  return (_state && _state->body) ? _state->body->component : nullptr;
}

bool Collider::IsInWorld() const {
  if (!_physics || !IsActiveAndEnabled()) return false;
  _physics->Flush();
  if (!_state) return false;
  // A trigger or static collider has its own object and its own flag. A solid collider of a body
  // has none: it is in the simulation exactly when its body is.
  if (_state->object) return _state->inWorld;
  return _state->body && _state->body->inWorld;
}

void Collider::OnEnable() {
  // Null until the first enable and kept after a disable, which is why the other methods test both
  // the pointer and the active state.
  _physics = &Physics::PhysicsWorld::Of(Owner().GetWorld());
  _physics->ColliderEnabled(*this);
}

void Collider::OnDisable() {
  if (_physics) _physics->ColliderDisabled(*this);
}

void Collider::ShapeChanged() {
  // While the collider is inactive, a setter only stores its value.
  if (_physics && IsActiveAndEnabled()) _physics->ColliderChanged(*this);
}

}  // namespace Engine
