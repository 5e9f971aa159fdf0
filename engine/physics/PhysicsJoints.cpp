// Ragdoll joints as Bullet cone-twist constraints: created once both bodies are in the
// simulation, their frames fixed at creation, their limits kept in step with the component.
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

// Flush calls this for each joint still without a constraint, after the bodies have been placed.
// Returning early leaves the constraint null, so a later flush with pending work tries again.
void PhysicsWorld::TryCreateJoint(JointState& j) {
  RagdollJoint& joint = *j.component;
  RigidBody* own = joint.Owner().GetComponent<RigidBody>();
  if (!own) {
    // The flag is shared by the errors below, so repeated attempts log only one of them.
    if (!j.warned)
      Log::Error("Ragdoll joint on '" + joint.Owner().Name() + "' has no rigid body on its object: it holds nothing.",
                 &joint.Owner());
    j.warned = true;
    return;
  }
  BodyState& ownState = *own->_state;
  if (!ownState.inWorld) return;
  BodyState* connected = nullptr;
  // Tells a joint meant to hold to the world from one whose connected body is gone: both would
  // otherwise show up as a null body.
  if (joint._hasConnected) {
    RigidBody* other = joint._connected.Get();
    if (!other || other == own) {
      if (!j.warned)
        Log::Error("Ragdoll joint on '" + joint.Owner().Name() +
                       (other ? "' is connected to its own body" : "' lost its connected body") + ": it holds nothing.",
                   &joint.Owner());
      j.warned = true;
      return;
    }
    connected = other->_state.get();
    if (!connected->inWorld) return;
  }
  // Computed from the current poses once, then reused while framesValid is set, so a constraint
  // made again later keeps the original rest pose.
  if (!j.framesValid) ComputeJointFrames(j, ownState, connected);
  j.own = &ownState;
  j.connected = connected;
  // The connected body, or Bullet's fixed body, is A and the joint's own body is B;
  // ApplyJointFrames passes its frames in that order. The identity frames are placeholders,
  // replaced before the constraint joins the simulation.
  btRigidBody& a = connected ? *connected->body : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btConeTwistConstraint>(a, *ownState.body, btTransform::getIdentity(),
                                                         btTransform::getIdentity());
  ApplyJointFrames(j);
  ApplyJointLimits(j);
  // Bullet's second argument turns collision between the linked bodies off, hence the negation.
  _dynamics->addConstraint(j.constraint.get(), !joint._enableCollision);
  if (!joint._enableCollision && connected) {
    // Contacts the two already had would otherwise stay in the pair cache for good.
    btOverlappingPairCache* pairs = _broadphase->getOverlappingPairCache();
    if (btBroadphasePair* pair = pairs->findPair(a.getBroadphaseHandle(), ownState.body->getBroadphaseHandle()))
      pairs->cleanOverlappingPair(*pair, _dispatcher.get());
  }
}

void PhysicsWorld::RemoveJointConstraint(JointState& j) {
  if (!j.constraint) return;
  // The simulation holds a plain pointer to the constraint, so it must let go before the
  // constraint is destroyed. The joint frames stay for the next creation.
  _dynamics->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.own = nullptr;
  j.connected = nullptr;
}

void PhysicsWorld::ComputeJointFrames(JointState& j, BodyState& own, BodyState* connected) {
  const RagdollJoint& joint = *j.component;
  const Transform& t = own.component->GetTransform();
  const Quaternion rotation = t.Rotation();
  const Vector3 pivot = t.TransformPoint(joint._anchor);
  Vector3 x = rotation * joint._axis;
  x = glm::length(x) > 1e-6f ? glm::normalize(x) : Vector3(1, 0, 0);
  Vector3 z = rotation * joint._swingAxis;
  // Takes out the part along x so the axes are perpendicular: with x (1, 0, 0), a swing axis (1,
  // 0, 1) becomes (0, 0, 1).
  z -= x * glm::dot(z, x);
  if (glm::length(z) < 1e-6f) {
    // The swing axis was zero or parallel to the twist axis, so any perpendicular will do. World y
    // serves unless x lies within about 26 degrees of it, where the cross product would get short.
    z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0));
  }
  z = glm::normalize(z);
  const Vector3 y = glm::cross(z, x);
  // The constructor takes rows, so x, y and z end up as the columns.
  const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  const btTransform world(basis, ToBullet(pivot));
  // Relative to the object's origin, not the centre of mass, so the frame stays valid when
  // colliders change the centre of mass.
  j.frameInOwn = ToBullet(rotation, t.Position()).inverse() * world;
  if (connected) {
    const Transform& ct = connected->component->GetTransform();
    j.frameInConnected = ToBullet(ct.Rotation(), ct.Position()).inverse() * world;
  } else {
    j.frameInConnected = world;
  }
  j.framesValid = true;
}

void PhysicsWorld::ApplyJointFrames(JointState& j) {
  const RagdollJoint& joint = *j.component;
  // The twist range is symmetric in Bullet: turn the body's frame to the middle of ours.
  const float middle = 0.5f * (joint._lowTwist + joint._highTwist) * DEG2RAD;
  // Limits of -20 and 60 degrees have their middle at 20; ApplyJointLimits then allows 40 degrees
  // either side of it.
  const btTransform untwist(btQuaternion(btVector3(1, 0, 0), -middle), btVector3(0, 0, 0));
  // A Bullet body's origin is its centre of mass, so the object-frame pose is shifted by minus
  // comOffset. The fixed body needs no shift: its frame is already in world space.
  const btTransform frameB = btTransform(btMatrix3x3::getIdentity(), ToBullet(-j.own->comOffset)) * j.frameInOwn * untwist;
  const btTransform frameA = j.connected
                                 ? btTransform(btMatrix3x3::getIdentity(), ToBullet(-j.connected->comOffset)) * j.frameInConnected
                                 : j.frameInConnected;
  j.constraint->setFrames(frameA, frameB);
}

void PhysicsWorld::ApplyJointLimits(JointState& j) {
  const RagdollJoint& joint = *j.component;
  const float twistSpan = 0.5f * (joint._highTwist - joint._lowTwist) * DEG2RAD;
  // Bullet's first swing span is about the frame's z (our swing axis), the second about its y.
  j.constraint->setLimit(joint._swing1 * DEG2RAD, joint._swing2 * DEG2RAD, twistSpan);
}

void PhysicsWorld::UpdateJointsOf(BodyState& b) {
  // RebuildBody calls this after comOffset may have moved; without it the joint would hold the
  // body at a shifted anchor. Joints without a constraint get their frames on creation.
  for (JointState* j : _joints)
    if (j->constraint && (j->own == &b || j->connected == &b)) ApplyJointFrames(*j);
}

}  // namespace Engine::Physics
