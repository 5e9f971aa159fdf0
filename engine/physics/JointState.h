// What the physics world keeps for one ragdoll joint: its Bullet constraint and the joint frames
// in its bodies' object frames. Internal to engine/physics.
#pragma once

#include <memory>

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <LinearMath/btTransform.h>

namespace Engine {
class RagdollJoint;
}

namespace Engine::Physics {

struct BodyState;

struct JointState {
  RagdollJoint* component = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  BodyState* own = nullptr;
  BodyState* connected = nullptr;
  btTransform frameInOwn = btTransform::getIdentity();        // in the own object's frame
  btTransform frameInConnected = btTransform::getIdentity();  // in the connected object's frame, or the world
  bool framesValid = false;
  bool registered = false;
  bool warned = false;
};

}  // namespace Engine::Physics
