// The capsule's Bullet shape (along its own axis), volume and world bounds.
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace Engine {

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  _direction = direction;
  ShapeChanged();
}

// Shape, volume and bounds all take their sizes from here, so they agree. Radius 0.5 and height 2
// along Y under scale (1, 3, 2) give radius 1 and half segment 2 * 3 * 0.5 - 1 = 2.
void CapsuleCollider::ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const {
  const int axis = static_cast<int>(_direction);
  const float axisScale = scale[axis];
  // The two axes across the capsule, wrapping round: for Y (1) they are 2 and 0. The larger scale
  // wins, as the caps must stay round.
  const float radiusScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  radius = std::max(std::fabs(_radius) * radiusScale, 1e-4f);
  // The height includes the caps, so one radius comes off each half; a capsule shorter than its
  // caps stops at 0.
  halfSegment = std::max(0.0f, std::fabs(_height) * axisScale * 0.5f - radius);
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  float r = 0, half = 0;
  ScaledDimensions(scale, r, half);
  if (half <= 0) return std::make_unique<btSphereShape>(r);
  // Bullet wants the full distance between the cap centres here, not the whole height.
  switch (_direction) {
    case CapsuleDirection::X:
      return std::make_unique<btCapsuleShapeX>(r, 2 * half);
    case CapsuleDirection::Z:
      return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    case CapsuleDirection::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(r, 2 * half);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float r = 0, half = 0;
  ScaledDimensions(scale, r, half);
  // Cylinder plus the two caps as one sphere; with no segment only the sphere is left.
  return PI * r * r * (2 * half) + 4.0f / 3.0f * PI * r * r * r;
}

Engine::Bounds CapsuleCollider::WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                                            const Vector3& scale) const {
  float r = 0, half = 0;
  ScaledDimensions(scale, r, half);
  Vector3 axis(0, 0, 0);
  axis[static_cast<int>(_direction)] = 1;
  // The box of the turned segment, to which the radius is then added on every axis, since the caps
  // reach equally far in all directions.
  const Vector3 d = glm::abs(rotation * axis) * half;
  Engine::Bounds b;
  b.center = worldCenter;
  b.extents = d + Vector3(r);
  return b;
}

}  // namespace Engine
