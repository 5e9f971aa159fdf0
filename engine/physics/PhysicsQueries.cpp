// Ray casts against the poses of the last step.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorldDetail.h"
#include "engine/physics/RigidBody.h"

namespace Engine::Physics {

// Casts a ray and reports the nearest collider along it. The direction is normalised and scaled to
// an end point, Bullet feeds candidates to a local collector that filters them and keeps the
// closest, and the winner is turned into the caller's hit. On false, hit is left untouched.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask, bool hitTriggers) {
  Flush();
  const float length = glm::length(direction);
  // Guards the division below; the negated comparison also turns away a NaN distance.
  if (length < 1e-8f || !(maxDistance > 0)) return false;
  const Vector3 dir = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + dir * maxDistance);

  struct Collector final : btCollisionWorld::RayResultCallback {
    PhysicsWorld* physics = nullptr;
    std::uint32_t layers = 0;
    bool triggers = false;
    ColliderState* collider = nullptr;
    btVector3 normal{0, 1, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // Only the object's own layer bit counts here; its collision mask is not consulted.
      if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
      return triggers || !IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound shape this is the child's index, which SideCollider maps to a collider; -1
      // falls back to the body's first solid.
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderState* c = physics->SideCollider(r.m_collisionObject, child);
      // Returning the fraction unchanged leaves the ray unshortened, so objects farther along can
      // still be found.
      if (!c) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } collector;
  collector.physics = this;
  collector.layers = layerMask;
  collector.triggers = hitTriggers;
  _dynamics->rayTest(from, to, collector);
  if (!collector.collider) return false;
  const float fraction = collector.m_closestHitFraction;
  // As dir has unit length, maxDistance 20 and fraction 0.25 give a point 5 units from the origin.
  hit.point = origin + dir * (maxDistance * fraction);
  hit.normal = FromBullet(collector.normal.normalized());
  hit.distance = maxDistance * fraction;
  hit.collider = collector.collider->component;
  hit.body = collector.collider->body ? collector.collider->body->component : nullptr;
  return true;
}

}  // namespace Engine::Physics
