// A ragdoll joint: holds its object's body to a connected body (or to the world) at an anchor,
// letting it twist about an axis within a range and swing away from the axis within a cone.
// Put it on the child bone's object and connect it to the parent bone's body. The connected
// bodies do not collide with each other unless collisions are enabled.
//
// Both joint frames come from one pivot in the world, taken when the joint first enters the
// simulation: the pose the bodies have then is the joint's rest pose.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class RigidBody;

namespace Physics {
class PhysicsWorld;
struct JointState;
}  // namespace Physics

// Degrees, of the body against its rest pose in the joint's frame.
struct JointAngles {
  float twist = 0;   // about the axis
  float swing1 = 0;  // about the swing axis
  float swing2 = 0;  // about axis × swing axis
};

class RagdollJoint final : public Component {
 public:
  RagdollJoint();
  ~RagdollJoint() override;

  // nullptr holds the body to the world.
  void SetConnectedBody(RigidBody* body);
  RigidBody* ConnectedBody() const { return _connected.Get(); }
  // The pivot, in the object's local space.
  const Vector3& Anchor() const { return _anchor; }
  void SetAnchor(const Vector3& localPoint);
  // Twist axis and swing axis, in the object's local space (the swing axis is made
  // perpendicular to the twist axis).
  const Vector3& Axis() const { return _axis; }
  void SetAxis(const Vector3& axis);
  const Vector3& SwingAxis() const { return _swingAxis; }
  void SetSwingAxis(const Vector3& swingAxis);
  // Degrees; low ≤ high.
  float LowTwistLimit() const { return _lowTwist; }
  float HighTwistLimit() const { return _highTwist; }
  void SetTwistLimits(float lowDegrees, float highDegrees);
  // Degrees: swing1 about the swing axis, swing2 about the third axis.
  float Swing1Limit() const { return _swing1; }
  float Swing2Limit() const { return _swing2; }
  void SetSwingLimits(float swing1Degrees, float swing2Degrees);
  bool EnableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool enable);

  // Holding its bodies now.
  bool IsInWorld() const;
  // The current angles from the transforms' poses; zero before the joint first took its frames.
  JointAngles CurrentAngles() const;
  // How far apart the pivot is as placed by each of the two bodies (the joint's stretch, metres).
  float PivotGap() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics::PhysicsWorld;
  void FramesChanged();
  void LimitsChanged();

  std::unique_ptr<Physics::JointState> _state;
  Physics::PhysicsWorld* _physics = nullptr;
  Handle<RigidBody> _connected;
  bool _hasConnected = false;  // a body was set (it may have been destroyed since)
  Vector3 _anchor{0, 0, 0};
  Vector3 _axis{1, 0, 0};
  Vector3 _swingAxis{0, 1, 0};
  float _lowTwist = -20.0f;
  float _highTwist = 70.0f;
  float _swing1 = 40.0f;
  float _swing2 = 40.0f;
  bool _enableCollision = false;
};

}  // namespace Engine
