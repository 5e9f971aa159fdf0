// What the physics world keeps for one rigid body: its Bullet body and shapes, the colliders that
// make its shape, and what it saw of its transform. Internal to engine/physics.
#pragma once

#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/Math.h"

namespace Engine {
class RigidBody;
}

namespace Engine::Physics {

struct ColliderState;
struct JointState;

// Bullet user index of a body's btRigidBody; colliders' own objects use COLLIDER_OBJECT.
inline constexpr int BODY_OBJECT = 1;
inline constexpr int COLLIDER_OBJECT = 2;

struct BodyState {
  explicit BodyState(RigidBody& owner);
  ~BodyState();

  RigidBody* component;                       // the owner; this state lives and dies with it
  std::unique_ptr<btCollisionShape> emptyShape;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;    // compound or the single child; null while empty
  std::vector<std::unique_ptr<btConvexShape>> childShapes;
  std::vector<ColliderState*> solids;         // compound child order
  std::vector<ColliderState*> followers;      // trigger colliders moving with the body
  Vector3 comOffset{0, 0, 0};                 // centre of mass from the object's origin, object axes, metres
  Vector3 inertia{1, 1, 1};                   // from the colliders (when not set on the component)
  Vector3 scale{1, 1, 1};                     // the object's world scale when the shape was built
  float minExtent = 0;                        // smallest size of the shape (continuous collision, sweeps)
  float boundRadius = 0;                      // radius around the centre of mass holding the shape
  unsigned long long version = ~0ull;         // transform version last seen or written
  int depth = 0;                              // ancestors of the transform
  int layer = 0;
  bool registered = false;                    // the component is enabled and active
  bool inWorld = false;
  bool kinematic = false;                     // as Bullet has it
  bool compound = false;
  bool queued = false;
  bool awakeLastStep = true;
  bool watched = false;                       // has colliders on child objects
};

}  // namespace Engine::Physics
