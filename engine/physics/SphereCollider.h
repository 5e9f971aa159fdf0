// A sphere collider. Under a non-uniform scale the largest axis scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
  Engine::Bounds WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                             const Vector3& scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace Engine
