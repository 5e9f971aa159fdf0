// Body settings, velocities and pushes; switching and placement go through the physics world.
#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Holds a rigid body's settings and turns pushes into Bullet forces, impulses and velocities.
// Mass, gravity, centre of mass, inertia and continuous collision are reported to the physics
// world through SettingsChanged, while damping, sleep thresholds and velocities go straight to the
// Bullet body. Queries and pushes that depend on queued changes flush the world first. Pushes do
// nothing on a kinematic body and wake a dynamic one.
constexpr float MIN_MASS = 1e-4f;

// Divides per axis; an axis with a zero divisor gives 0 instead of infinity or NaN.
Vector3 SafeDivide(const Vector3& v, const Vector3& d) {
  return Vector3(d.x != 0 ? v.x / d.x : 0, d.y != 0 ? v.y / d.y : 0, d.z != 0 ? v.z / d.z : 0);
}
}  // namespace

// Setters such as SetDamping use the state's Bullet body without a check, even before the first
// OnEnable, so it must exist from here on.
RigidBody::RigidBody() : _state(std::make_unique<Physics::BodyState>(*this)) {}
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  _physics = &Physics::PhysicsWorld::Of(Owner().GetWorld());
  _physics->BodyEnabled(*this);
}

void RigidBody::OnDisable() {
  if (_physics) _physics->BodyDisabled(*this);
}

void RigidBody::SettingsChanged() {
  if (_physics && _state->registered) _physics->BodyChanged(*this);
}

void RigidBody::FlushWorld() const {
  if (_physics && _state->registered) _physics->Flush();
}

void RigidBody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is caught too. Zero must not get through: Bullet
  // treats a zero mass as static, and AddForce divides by the mass.
  if (!(mass >= MIN_MASS)) {
    Log::Warning("Rigid body '" + Owner().Name() + "' got a mass of " + std::to_string(mass) +
                     ": using " + std::to_string(MIN_MASS) + " kg instead.",
                 &Owner());
    mass = MIN_MASS;
  }
  _mass = mass;
  SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (_kinematic == kinematic) return;
  _kinematic = kinematic;
  if (_physics && _state->registered) _physics->SetBodyKinematic(*this, kinematic);
}

void RigidBody::SetUseGravity(bool useGravity) {
  _useGravity = useGravity;
  SettingsChanged();
}

void RigidBody::SetDamping(float linear, float angular) {
  _linearDamping = std::clamp(linear, 0.0f, 1.0f);
  _angularDamping = std::clamp(angular, 0.0f, 1.0f);
  _state->body->setDamping(_linearDamping, _angularDamping);
}

void RigidBody::SetSleepThresholds(float linear, float angular) {
  _sleepLinear = std::max(0.0f, linear);
  _sleepAngular = std::max(0.0f, angular);
  _state->body->setSleepingThresholds(_sleepLinear, _sleepAngular);
}

void RigidBody::SetContinuousCollision(bool enabled) {
  _continuous = enabled;
  SettingsChanged();
}

Vector3 RigidBody::LinearVelocity() const { return Physics::FromBullet(_state->body->getLinearVelocity()); }

void RigidBody::SetLinearVelocity(const Vector3& velocity) {
  _state->body->setLinearVelocity(Physics::ToBullet(velocity));
  // A sleeping body is not moved by the simulation, so without waking it the new velocity would
  // have no effect.
  if (!_kinematic) _state->body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const { return Physics::FromBullet(_state->body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const Vector3& velocity) {
  _state->body->setAngularVelocity(Physics::ToBullet(velocity));
  if (!_kinematic) _state->body->activate(true);
}

Vector3 RigidBody::CenterOfMass() const {
  FlushWorld();
  if (!_state->registered) return _centerOfMass.value_or(Vector3(0, 0, 0));
  // comOffset has the object's scale in it; dividing it out gives local space. An offset of 1 at
  // scale 2 is 0.5 locally.
  return SafeDivide(_state->comOffset, _state->scale);
}

void RigidBody::SetCenterOfMass(const Vector3& localPoint) {
  _centerOfMass = localPoint;
  SettingsChanged();
}

void RigidBody::ResetCenterOfMass() {
  _centerOfMass.reset();
  SettingsChanged();
}

Vector3 RigidBody::WorldCenterOfMass() const {
  FlushWorld();
  const Transform& t = GetTransform();
  if (!_state->registered) return t.TransformPoint(_centerOfMass.value_or(Vector3(0, 0, 0)));
  // The offset is already scaled, so only rotation and position are applied; TransformPoint would
  // scale it a second time.
  return t.Position() + t.Rotation() * _state->comOffset;
}

Vector3 RigidBody::InertiaTensor() const {
  if (_inertia) return *_inertia;
  FlushWorld();
  return _state->inertia;
}

void RigidBody::SetInertiaTensor(const Vector3& inertia) {
  // The floor keeps each axis above zero, which Bullet would take as an axis that cannot be
  // turned.
  _inertia = glm::max(inertia, Vector3(1e-6f));
  SettingsChanged();
}

void RigidBody::ResetInertiaTensor() {
  _inertia.reset();
  SettingsChanged();
}

// Does not check for kinematic bodies itself; AddForce has returned before reaching it for those.
void RigidBody::ApplyVelocityChange(const Vector3& dv) {
  btRigidBody& b = *_state->body;
  b.setLinearVelocity(b.getLinearVelocity() + Physics::ToBullet(dv));
  b.activate(true);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (_kinematic) return;
  FlushWorld();
  btRigidBody& b = *_state->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(Physics::ToBullet(force));
      b.activate(true);
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass again, so 2 m/s² on 3 kg is passed as 6 N and the
      // mass cancels out.
      b.applyCentralForce(Physics::ToBullet(force * _mass));
      b.activate(true);
      break;
    case ForceMode::Impulse:
      ApplyVelocityChange(force / _mass);
      break;
    case ForceMode::VelocityChange:
      ApplyVelocityChange(force);
      break;
  }
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (_kinematic) return;
  FlushWorld();
  btRigidBody& b = *_state->body;
  // Bullet expects the point as an offset from the centre of mass in world axes, not as a world
  // position.
  const btVector3 rel = Physics::ToBullet(worldPoint - WorldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(Physics::ToBullet(force), rel);
      break;
    case ForceMode::Acceleration:
      b.applyForce(Physics::ToBullet(force * _mass), rel);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(Physics::ToBullet(force), rel);
      break;
    case ForceMode::VelocityChange:
      // Scaling by the mass makes the linear change equal to the given value; the spin still
      // depends on the inertia.
      b.applyImpulse(Physics::ToBullet(force * _mass), rel);
      break;
  }
  b.activate(true);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (_kinematic) return;
  FlushWorld();
  btRigidBody& b = *_state->body;
  const btVector3 t = Physics::ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Torque is inertia times angular acceleration. Bullet stores the inverse world inertia, so
      // it is inverted back here and cancels when the step applies the torque.
      b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t);
      break;
  }
  b.activate(true);
}

void RigidBody::AddExplosionForce(float strength, const Vector3& point, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (_kinematic) return;
  const Vector3 centre = WorldCenterOfMass();
  float falloff = 1.0f;
  if (radius > 0) {
    const float distance = glm::length(centre - point);
    if (distance >= radius) return;
    // With a radius of 4 and a distance of 1 the factor is 0.75, so a strength of 100 pushes with
    // 75.
    falloff = 1.0f - distance / radius;
  }
  // The lowered point changes the direction only; the fall-off above uses the real one. For a
  // centre 1 m to the side at the same height, a modifier of 1 pushes 45° upwards.
  const Vector3 from = point - Vector3(0, upwardsModifier, 0);
  Vector3 direction = centre - from;
  const float length = glm::length(direction);
  // A centre lying on the lowered point gives no direction, so the push goes straight up.
  direction = length > 1e-6f ? direction / length : Vector3(0, 1, 0);
  // Acts at the centre of mass, so the explosion adds no spin.
  AddForce(direction * (strength * falloff), mode);
}

bool RigidBody::IsSleeping() const {
  // Reads the state as it is, without a flush; a body outside the simulation or a kinematic one
  // never counts as sleeping.
  return _state->inWorld && !_kinematic && _state->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  if (!_kinematic) _state->body->activate(true);
}

bool RigidBody::IsInWorld() const {
  // Flushing first lets a body enabled since the last step count as soon as it can be placed.
  FlushWorld();
  return _state->inWorld;
}

}  // namespace Engine
