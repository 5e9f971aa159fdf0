// Draws a shape on its object with a material: a box, sphere, capsule, cylinder or plane, sized
// by hand or fitted to the collider on the same object (so what the player sees is what the
// physics hits). Headless-safe: only data; the renderer reads it each frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshShape.h"

namespace Engine {

// For example:
//   auto& look = obstacle.AddComponent<Engine::MeshRenderer>();
//   look.fitCollider = true;                       // shape, size and centre from the BoxCollider
//   look.material = Engine::Material::Colored(Engine::Color::FromHex("#ff6a3d"));
// A plane receives shadows but throws none (it is a floor or a backdrop).
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // See ShapeDescription for what each component means per shape.
  Vector3 size{1, 1, 1};
  MeshAxis axis = MeshAxis::Y;
  // Offset of the shape from the object's origin, in its local space.
  Vector3 center{0, 0, 0};
  // Take shape, size, axis and centre from the object's box, sphere or capsule collider each
  // frame instead (a shape of its own is used when it has none).
  bool fitCollider = false;
  Material material;
  // Metres: nearer the eye than this the shape fades out, and it is not drawn at all within half
  // of it (flying debris never fills the lens). 0 draws it at any distance.
  float nearFade = 0;
  // Real seconds the near fade takes at least to go from shown to hidden (or back): a camera cut
  // that puts the shape at once within half of nearFade fades it out rather than dropping it.
  // 0 follows the distance at once.
  float nearFadeSeconds = 0;
  // Opacity (0..1) of the shape drawn through whatever hides it, flat in its own colours; 0
  // draws nothing where it is hidden. For what the player must never lose sight of.
  float silhouette = 0;
  bool castShadows = true;
  bool receiveShadows = true;

  // The shape as authored here (fitting to a collider is the renderer's business).
  ShapeDescription AuthoredShape() const { return {shape, size, axis, center}; }

  // Shorthands for content code; each answers *this so settings chain.
  MeshRenderer& Box(const Vector3& edges);
  MeshRenderer& Sphere(float diameter);
  MeshRenderer& Capsule(float diameter, float length, MeshAxis along = MeshAxis::Y);
  MeshRenderer& Cylinder(float diameter, float length, MeshAxis along = MeshAxis::Y);
  MeshRenderer& Plane(float width, float depth);
  MeshRenderer& FitCollider();
  MeshRenderer& Colored(const Engine::Color& color, float shininess = 0.25f);
};

}  // namespace Engine
