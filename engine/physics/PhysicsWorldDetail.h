// What the physics world's files share: the records a step keeps, and the few small helpers
// more than one of them needs. Internal to engine/physics.
#pragma once

#include <algorithm>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics {

struct PhysicsWorld::Sweep {
  BodyState* body;
  btTransform from;
  btTransform to;
};

struct PhysicsWorld::SweepHit {
  ColliderState* mover;
  ColliderState* other;
  Vector3 point;
  Vector3 normal;  // from the other collider towards the mover
};

struct PhysicsWorld::PendingContact {
  Handle<SceneObject> receiver;
  ContactInfo info;
};

struct PhysicsWorld::PendingTrigger {
  Handle<SceneObject> receiver;
  TriggerInfo info;
};

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

inline btTransform ColliderWorldPose(const Collider& c) {
  const Transform& t = c.GetTransform();
  return ToBullet(t.Rotation(), t.TransformPoint(c.Center()));
}

inline int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

inline bool IsTriggerObject(const btCollisionObject* object) {
  return object->getUserIndex() == COLLIDER_OBJECT && static_cast<const ColliderState*>(object->getUserPointer())->trigger;
}

}  // namespace Engine::Physics
