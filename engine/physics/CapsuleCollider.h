// A capsule collider: a cylinder with half-sphere caps along one local axis. The height is the
// whole length, caps included; a height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return _direction; }
  void SetDirection(CapsuleDirection direction);

  std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
  Engine::Bounds WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                             const Vector3& scale) const override;

  // Radius and half the distance between the cap centres under `scale`.
  void ScaledDimensions(const Vector3& scale, float& radius, float& halfSegment) const;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace Engine
