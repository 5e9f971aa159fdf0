// The drawable shape of a physics collider, so a MeshRenderer can be fitted to the collider on its
// object and colliders without looks can be drawn for debugging. Lives with the renderer because
// it is the one part of the drawing that needs the physics module.
#pragma once

#include <optional>

#include "engine/graphics/MeshShape.h"

namespace Engine {

class Collider;
class MeshRenderer;
class SceneObject;

namespace Render {

// Box, sphere and capsule colliders; nothing for a shape the renderer does not know.
std::optional<ShapeDescription> ShapeOfCollider(const Collider& collider);
// The first collider on the object (enabled or not), as a shape.
std::optional<ShapeDescription> ColliderShapeOn(const SceneObject& object);
// What a MeshRenderer draws this frame: its own shape, or its collider's when it fits one.
ShapeDescription ResolveShape(const MeshRenderer& renderer);

}  // namespace Render
}  // namespace Engine
