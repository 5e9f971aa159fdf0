/*
 * Fills in a MeshRenderer's public fields through chained calls. Each shape call overwrites shape
 * and size and turns collider fitting off, so between a shape call and FitCollider the later one
 * wins.
 */
#include "engine/graphics/MeshRenderer.h"

namespace Engine {

MeshRenderer& MeshRenderer::Box(const Vector3& edges) {
  shape = MeshShape::Box;
  size = edges;
  fitCollider = false;
  return *this;
}

MeshRenderer& MeshRenderer::Sphere(float diameter) {
  shape = MeshShape::Sphere;
  size = Vector3(diameter);
  fitCollider = false;
  return *this;
}

MeshRenderer& MeshRenderer::Capsule(float diameter, float length, MeshAxis along) {
  shape = MeshShape::Capsule;
  // y holds the full length, round caps included, whichever axis is chosen.
  size = Vector3(diameter, length, diameter);
  axis = along;
  fitCollider = false;
  return *this;
}

MeshRenderer& MeshRenderer::Cylinder(float diameter, float length, MeshAxis along) {
  shape = MeshShape::Cylinder;
  size = Vector3(diameter, length, diameter);
  axis = along;
  fitCollider = false;
  return *this;
}

MeshRenderer& MeshRenderer::Plane(float width, float depth) {
  shape = MeshShape::Plane;
  size = Vector3(width, 0, depth);
  fitCollider = false;
  return *this;
}

MeshRenderer& MeshRenderer::FitCollider() {
  fitCollider = true;
  return *this;
}

// Replaces only colour and gloss; emissive and gradient settings already on the material stay.
MeshRenderer& MeshRenderer::Colored(const Engine::Color& color, float shininess) {
  material.baseColor = color;
  material.shininess = shininess;
  return *this;
}

}  // namespace Engine
