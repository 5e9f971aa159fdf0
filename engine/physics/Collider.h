// Base of the box, sphere and capsule colliders. A collider moves with the nearest rigid body on
// its object or above it (several colliders under one body make a compound body); without one
// it is static. It takes part while it is enabled and its object is active; a trigger collider
// reports objects entering it and never pushes or reports contacts.
//
// Contact and trigger callbacks go to every component of the collider's object that has not been
// destroyed, after the step (see PhysicsWorld.h). Collisions use the layer of the body's object
// (or of the collider's own object when it has no body) and the layer matrix of the PhysicsWorld;
// the layer is read when the collider enters the simulation.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

class btConvexShape;

namespace Engine {

class RigidBody;

namespace Physics {
class PhysicsWorld;
struct ColliderState;
}  // namespace Physics

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  const Vector3& Center() const { return _center; }
  void SetCenter(const Vector3& center);
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The world-space box around the shape as the transforms place it now (also right after
  // creation or a move, before any step; computed for disabled colliders too).
  Engine::Bounds Bounds() const;
  // The body this collider moves with, or nullptr for a static or inactive collider.
  RigidBody* AttachedBody() const;
  // Taking part in the simulation now (enabled, active, and added).
  bool IsInWorld() const;

  // Implemented by each shape; `scale` is the object's absolute world scale.
  virtual std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const = 0;
  virtual float Volume(const Vector3& scale) const = 0;
  virtual Engine::Bounds WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                                     const Vector3& scale) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Shapes call this after a size changes.
  void ShapeChanged();

 private:
  friend class Physics::PhysicsWorld;

  std::unique_ptr<Physics::ColliderState> _state;
  Physics::PhysicsWorld* _physics = nullptr;
  bool _queued = false;  // waiting for the physics world to place it
  bool _isTrigger = false;
  Vector3 _center{0, 0, 0};
  float _friction = 0.6f;
  float _bounciness = 0.0f;
};

}  // namespace Engine
