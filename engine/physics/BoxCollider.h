// A box collider: a size along the object's local axes around the collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
 public:
  const Vector3& Size() const { return _size; }
  void SetSize(const Vector3& size);

  std::unique_ptr<btConvexShape> MakeShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
  Engine::Bounds WorldBounds(const Vector3& worldCenter, const Quaternion& rotation,
                             const Vector3& scale) const override;

 private:
  Vector3 _size{1, 1, 1};
};

}  // namespace Engine
