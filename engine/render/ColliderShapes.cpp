/*
 * Describes colliders as drawable shapes and picks the shape a renderer draws. ResolveShape looks
 * through the owner's colliders when fitting is on, and falls back to the authored shape when none
 * can be described.
 */
#include "engine/render/ColliderShapes.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace Engine::Render {

std::optional<ShapeDescription> ShapeOfCollider(const Collider& collider) {
  ShapeDescription shape;
  shape.center = collider.Center();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    shape.shape = MeshShape::Box;
    shape.size = box->Size();
    return shape;
  }
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    shape.shape = MeshShape::Sphere;
    shape.size = Vector3(sphere->Radius() * 2.0f);
    return shape;
  }
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    shape.shape = MeshShape::Capsule;
    // The height stays in Y whatever the direction, and `axis` carries the orientation: radius 0.5
    // and height 2 give (1, 2, 1).
    shape.size = Vector3(capsule->Radius() * 2.0f, capsule->Height(), capsule->Radius() * 2.0f);
    // The cast needs both enums to number their axes alike.
    shape.axis = static_cast<MeshAxis>(static_cast<int>(capsule->Direction()));
    return shape;
  }
  return std::nullopt;
}

std::optional<ShapeDescription> ColliderShapeOn(const SceneObject& object) {
  // A collider of an unknown kind is passed over, so a later one can still supply the shape.
  for (const Collider* collider : object.GetComponents<Collider>())
    if (auto shape = ShapeOfCollider(*collider)) return shape;
  return std::nullopt;
}

ShapeDescription ResolveShape(const MeshRenderer& renderer) {
  if (renderer.fitCollider)
    if (auto shape = ColliderShapeOn(renderer.Owner())) return *shape;
  return renderer.AuthoredShape();
}

}  // namespace Engine::Render
