// The box's Bullet shape, volume and world bounds.
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletMath.h"

namespace Engine {

namespace {
// Smallest half size handed to Bullet, so a size of zero on one axis still gives a solid shape.
// Volume and WorldBounds do not use it: there a flat box stays flat, with volume 0.
constexpr float MIN_HALF_EXTENT = 1e-4f;
}

void BoxCollider::SetSize(const Vector3& size) {
  _size = size;
  ShapeChanged();
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(const Vector3& scale) const {
  // The absolute value lets a negative size act like a positive one. Size (2, 0, 1) at scale 1
  // gives halves 1, 0.0001 and 0.5.
  const Vector3 half = glm::max(glm::abs(_size * scale) * 0.5f, Vector3(MIN_HALF_EXTENT));
  return std::make_unique<btBoxShape>(Physics::ToBullet(half));
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 s = glm::abs(_size * scale);
  return s.x * s.y * s.z;
}

Engine::Bounds BoxCollider::WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                                        const Vector3& scale) const {
  // A unit cube turned 45 degrees about y gets x and z extents of 0.5 * 0.707 + 0.5 * 0.707, about
  // 0.707, and keeps 0.5 in y.
  const Vector3 half = glm::abs(_size * scale) * 0.5f;
  const glm::mat3 r = glm::mat3_cast(rotation);
  Engine::Bounds b;
  b.center = worldCenter;
  // |R| applied to the half sizes: glm is column-major, r[column][row].
  for (int row = 0; row < 3; ++row)
    b.extents[row] = std::fabs(r[0][row]) * half.x + std::fabs(r[1][row]) * half.y + std::fabs(r[2][row]) * half.z;
  return b;
}

}  // namespace Engine
