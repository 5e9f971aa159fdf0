#include "engine/render/ColliderShapes.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace Engine::Render {

std::optional<MeshShapeSpec> ShapeOfCollider(const Collider& collider) {
  MeshShapeSpec spec;
  spec.center = collider.Center();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    spec.shape = MeshShape::Box;
    spec.size = box->Size();
    return spec;
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    spec.shape = MeshShape::Sphere;
    spec.size = Vector3(sphere->Radius() * 2.0f);
    return spec;
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    spec.shape = MeshShape::Capsule;
    spec.size = Vector3(capsule->Radius() * 2.0f, capsule->Height(), capsule->Radius() * 2.0f);
    spec.axis = static_cast<MeshAxis>(static_cast<int>(capsule->Direction()));
    return spec;
  }
  return std::nullopt;
}

std::optional<MeshShapeSpec> ColliderShapeOn(const SceneObject& object) {
  for (const Collider* collider : object.GetComponents<Collider>())
    if (auto spec = ShapeOfCollider(*collider)) return spec;
  return std::nullopt;
}

MeshShapeSpec ResolveShape(const MeshRenderer& renderer) {
  if (renderer.fitCollider)
    if (auto spec = ColliderShapeOn(renderer.Owner())) return *spec;
  return renderer.AuthoredShape();
}

}  // namespace Engine::Render
