// A rigid body: moves its object (dynamic) or follows it (kinematic), with the colliders on its
// object and on child objects that have no body of their own as its shape. A body without
// colliders still moves; its mass and inertia then come from its settings alone.
//
// Kinematic bodies take their transforms' poses before every step (also when a parent moves)
// and push dynamic bodies; dynamic bodies write their poses to their transforms after every step.
// Game code may move or re-parent a dynamic body's transform at any time: the body is placed
// there before the next step and keeps its velocities.
//
// Switching between kinematic and dynamic takes effect at once, leaves the body awake and
// changes no velocity: a velocity or impulse set right after the switch holds. A kinematic
// body's velocity is the one its transform's motion gave it in the last step.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

namespace Physics {
class PhysicsWorld;
struct BodyState;
}  // namespace Physics

enum class ForceMode {
  Force,           // newtons, acting through the next step
  Acceleration,    // m/s², acting through the next step, whatever the mass
  Impulse,         // N·s, at once: the velocity changes by impulse / mass
  VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return _mass; }
  void SetMass(float mass);
  bool IsKinematic() const { return _kinematic; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity);
  float LinearDamping() const { return _linearDamping; }
  float AngularDamping() const { return _angularDamping; }
  void SetDamping(float linear, float angular);
  // Speeds below which a resting body may fall asleep (m/s, rad/s).
  void SetSleepThresholds(float linear, float angular);
  // Continuous collision (on by default): a fast dynamic body stops at what it would pass
  // through in one step. Needs a single convex collider centred on the centre of mass.
  bool ContinuousCollision() const { return _continuous; }
  void SetContinuousCollision(bool enabled);

  Vector3 LinearVelocity() const;
  void SetLinearVelocity(const Vector3& velocity);
  // Radians per second about the world axes.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);

  // In the object's local space. Unless set, the volume-weighted centre of the colliders (the
  // object's origin without colliders).
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(const Vector3& localPoint);
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;
  // Diagonal inertia about the centre of mass, in the object's axes. Unless set, computed from
  // the colliders (as a solid sphere of 0.5 m radius without colliders).
  Vector3 InertiaTensor() const;
  void SetInertiaTensor(const Vector3& inertia);
  void ResetInertiaTensor();

  // Forces act on dynamic bodies only; a kinematic body ignores them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push of `strength` along the line from `point` moved down by `upwardsModifier` to the
  // centre of mass, falling off linearly with the distance from `point` to the centre of mass,
  // to nothing at `radius` (no fall-off for a radius of 0 or less).
  void AddExplosionForce(float strength, const Vector3& point, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Impulse);

  bool IsSleeping() const;
  void WakeUp();
  // Taking part in the simulation now (enabled, active, and added).
  bool IsInWorld() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics::PhysicsWorld;

  void SettingsChanged();  // mass properties or shape must be rebuilt
  void ApplyVelocityChange(const Vector3& dv);
  void FlushWorld() const;

  std::unique_ptr<Physics::BodyState> _state;
  Physics::PhysicsWorld* _physics = nullptr;
  float _mass = 1.0f;
  bool _kinematic = false;
  bool _useGravity = true;
  bool _continuous = true;
  float _linearDamping = 0.0f;
  float _angularDamping = 0.05f;
  float _sleepLinear = 0.8f;
  float _sleepAngular = 1.0f;
  std::optional<Vector3> _centerOfMass;
  std::optional<Vector3> _inertia;
};

}  // namespace Engine
