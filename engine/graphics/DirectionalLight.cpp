/*
 * Reads and writes a light's direction through its object's rotation, so the transform stays the
 * one place that holds it.
 */
#include "engine/graphics/DirectionalLight.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Vector3 DirectionalLight::Direction() const {
  const Vector3 d = GetTransform().Forward();
  const float length = glm::length(d);
  return length > 1e-6f ? d / length : Vector3(0, -1, 0);
}

void DirectionalLight::SetDirection(const Vector3& direction) {
  // A near-zero vector has no direction to normalize, so the rotation stays as it was.
  if (glm::length(direction) < 1e-6f) return;
  const Vector3 d = glm::normalize(direction);
  // Straight up or down: any up hint but y.
  const Vector3 up = std::fabs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  GetTransform().SetRotation(LookRotation(d, up));
}

DirectionalLight* DirectionalLight::Main(const World& world) {
  // FindAll also returns inactive lights, hence the check.
  for (DirectionalLight* light : world.FindAll<DirectionalLight>())
    if (light->IsActiveAndEnabled()) return light;
  return nullptr;
}

}  // namespace Engine
