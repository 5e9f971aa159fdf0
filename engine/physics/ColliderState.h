// What the physics world keeps for one collider in the simulation. A solid collider of a body is a
// child of the body's shape; a trigger, or a collider without a body, has a collision object of
// its own. Internal to engine/physics.
#pragma once

#include <memory>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btTransform.h>

#include "engine/core/Math.h"

namespace Engine {
class Collider;
}

namespace Engine::Physics {

struct BodyState;

struct ColliderState {
  Collider* component = nullptr;               // the owner; this state lives and dies with it
  BodyState* body = nullptr;                   // the body it moves with, if any
  std::unique_ptr<btConvexShape> shape;        // the shape of `object`
  std::unique_ptr<btCollisionObject> object;   // triggers and colliders without a body
  btTransform localToBody = btTransform::getIdentity();  // followers: pose in the body's frame
  unsigned long long id = 0;                   // the component's creation index: orders events
  unsigned long long version = ~0ull;          // static: transform version; children: version below the body
  Vector3 scale{1, 1, 1};
  int childIndex = -1;
  bool trigger = false;
  bool inWorld = false;
  bool woken = false;                          // a static collider that moved, awake for one step
};

}  // namespace Engine::Physics
