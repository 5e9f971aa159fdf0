// Joint settings, and its angles and stretch measured from the transforms.
#include "engine/physics/RagdollJoint.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/JointState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace Engine {

RagdollJoint::RagdollJoint() : _state(std::make_unique<Physics::JointState>()) { _state->component = this; }
RagdollJoint::~RagdollJoint() = default;

void RagdollJoint::OnEnable() {
  // The pointer is not cleared on disable, so the setters also test `registered` before telling
  // the world of a change.
  _physics = &Physics::PhysicsWorld::Of(Owner().GetWorld());
  _physics->JointEnabled(*this);
}

void RagdollJoint::OnDisable() {
  if (_physics) _physics->JointDisabled(*this);
}

// A joint the world does not hold just loses its frames, and until new ones are taken
// CurrentAngles and PivotGap answer zero.
void RagdollJoint::FramesChanged() {
  if (_physics && _state->registered) {
    _physics->JointChanged(*this, true, true);
  } else {
    _state->framesValid = false;
  }
}

void RagdollJoint::LimitsChanged() {
  if (_physics && _state->registered) _physics->JointChanged(*this, false, false);
}

void RagdollJoint::SetConnectedBody(RigidBody* body) {
  _connected = Handle<RigidBody>(body);
  // Kept apart from the handle, which reads as empty both when no body was set and when the set
  // one was destroyed.
  _hasConnected = body != nullptr;
  FramesChanged();
}

void RagdollJoint::SetAnchor(const Vector3& localPoint) {
  _anchor = localPoint;
  FramesChanged();
}

void RagdollJoint::SetAxis(const Vector3& axis) {
  _axis = axis;
  FramesChanged();
}

void RagdollJoint::SetSwingAxis(const Vector3& swingAxis) {
  _swingAxis = swingAxis;
  FramesChanged();
}

// The limits may come in either order: (70, -20) is stored as -20 to 70, with its middle at 25.
void RagdollJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
  _lowTwist = std::min(lowDegrees, highDegrees);
  _highTwist = std::max(lowDegrees, highDegrees);
  // The middle of the range is built into the frames.
  FramesChanged();
}

void RagdollJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
  _swing1 = std::fabs(swing1Degrees);
  _swing2 = std::fabs(swing2Degrees);
  LimitsChanged();
}

void RagdollJoint::SetEnableCollision(bool enable) {
  if (_enableCollision == enable) return;
  _enableCollision = enable;
  if (_physics && _state->registered) _physics->JointChanged(*this, false, true);
}

bool RagdollJoint::IsInWorld() const {
  // Flush first, since it may change whether the constraint exists.
  if (_physics && _state->registered) _physics->Flush();
  return _state->constraint != nullptr;
}

namespace {

// The joint's frame as it stands now on each side: on this body, and on the connected body (or
// where it was fixed in the world when there is none).
struct WorldFrames {
  btTransform own;
  btTransform connected;
};

WorldFrames FramesNow(const Transform& t, const RigidBody* connectedBody, const Physics::JointState& state) {
  // Only rotation and position enter the pose, not scale. Without a connected body,
  // frameInConnected is already a world pose and is used as it stands.
  WorldFrames frames{Physics::ToBullet(t.Rotation(), t.Position()) * state.frameInOwn, state.frameInConnected};
  if (connectedBody) {
    const Transform& ct = connectedBody->GetTransform();
    frames.connected = Physics::ToBullet(ct.Rotation(), ct.Position()) * state.frameInConnected;
  }
  return frames;
}

}  // namespace

float RagdollJoint::PivotGap() const {
  if (!_state->framesValid) return 0;
  const WorldFrames frames = FramesNow(GetTransform(), _connected.Get(), *_state);
  return (frames.own.getOrigin() - frames.connected.getOrigin()).length();
}

JointAngles RagdollJoint::CurrentAngles() const {
  JointAngles angles;
  if (!_state->framesValid) return angles;
  const WorldFrames frames = FramesNow(GetTransform(), _connected.Get(), *_state);
  const btTransform& own = frames.own;
  const btTransform& connected = frames.connected;
  // relative = swing * twist, the twist about the frame's x axis.
  const Quaternion relative = glm::normalize(
      glm::inverse(Physics::FromBullet(connected.getRotation())) * Physics::FromBullet(own.getRotation()));
  // Keeping only w and x, then normalising, leaves the part of the rotation about x. Both are near
  // zero when the swing is a half turn; the twist is then undefined and taken as none.
  Quaternion twist(relative.w, relative.x, 0, 0);
  const float length = glm::length(twist);
  twist = length > 1e-6f ? twist / length : IdentityRotation();
  Quaternion swing = glm::normalize(relative * glm::inverse(twist));
  // q and -q are the same rotation, but w ≥ 0 picks the shorter way round: a twist of w -0.966, x
  // 0.259 would read 330°, and negated reads -30°.
  if (swing.w < 0) swing = -swing;
  if (twist.w < 0) twist = -twist;
  angles.twist = 2.0f * std::atan2(twist.x, twist.w) * RAD2DEG;
  // Rounding can push w just past 1, where acos gives NaN.
  const float swingAngle = 2.0f * std::acos(std::clamp(swing.w, -1.0f, 1.0f));
  const Vector3 swingAxis(swing.x, swing.y, swing.z);
  const float axisLength = glm::length(swingAxis);
  if (axisLength > 1e-6f) {
    // The swing angle is shared out along its unit axis: 50° about (0, 0.6, 0.8) gives swing1 40
    // and swing2 30.
    const Vector3 a = swingAxis / axisLength * (swingAngle * RAD2DEG);
    angles.swing1 = a.z;  // about the swing axis (the frame's z)
    angles.swing2 = a.y;
  }
  return angles;
}

}  // namespace Engine
