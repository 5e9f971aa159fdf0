// The sphere's Bullet shape, volume and world bounds.
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace Engine {

namespace {
// Derives a sphere's Bullet shape, volume and world box from the stored radius and the scale
// passed in; no result is cached here.
float ScaledRadius(float radius, const Vector3& scale) {
  // Radius 0.5 under scale (1, 3, 2) gives 1.5; a zero radius gives the floor, 0.0001.
  return std::max(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(_radius, scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = ScaledRadius(_radius, scale);
  return 4.0f / 3.0f * PI * r * r * r;
}

Engine::Bounds SphereCollider::WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                                           const Vector3& scale) const {
  Engine::Bounds b;
  b.center = worldCenter;
  // A sphere looks the same at every angle, so rotation is ignored.
  b.extents = Vector3(std::fabs(_radius) * std::max({scale.x, scale.y, scale.z}));
  return b;
}

}  // namespace Engine
