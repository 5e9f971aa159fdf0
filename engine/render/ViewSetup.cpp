/*
 * Builds a camera's matrices and the matrix for its shadow map. FitShadowBox takes the corners of
 * the visible slice from FrustumCorners, wraps them in a sphere and lays a box around it along the
 * light. The sphere's radius does not depend on where the camera faces, so the box keeps its size
 * as the camera turns.
 */
#include "engine/render/ViewSetup.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::Render {

glm::mat4 ViewSetup::View() const {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::inverse(world);
}

glm::mat4 ViewSetup::Projection() const {
  // Keeps the planes positive and apart, since equal ones would divide by zero: near 5 and far 5
  // become 5 and 5.01.
  const float nearPlane = std::max(nearClip, 1e-3f);
  const float farPlane = std::max(farClip, nearPlane + 1e-2f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-3f),
                               nearPlane, farPlane);
}

std::array<Vector3, 8> ViewSetup::FrustumCorners(float nearDistance, float farDistance) const {
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const Vector3 forward = rotation * Vector3(0, 0, 1);
  const Vector3 right = rotation * Vector3(1, 0, 0);
  const Vector3 up = rotation * Vector3(0, 1, 0);
  std::array<Vector3, 8> corners;
  int i = 0;
  for (float d : {nearDistance, farDistance}) {
    // Half extents at distance d: with a 90 degree field of view and aspect 0.5, d 10 gives h 10
    // and w 5.
    const float h = d * tanHalf, w = h * aspect;
    const Vector3 centre = position + forward * d;
    corners[static_cast<size_t>(i++)] = centre - right * w - up * h;
    corners[static_cast<size_t>(i++)] = centre + right * w - up * h;
    corners[static_cast<size_t>(i++)] = centre + right * w + up * h;
    corners[static_cast<size_t>(i++)] = centre - right * w + up * h;
  }
  return corners;
}

glm::mat4 FitShadowBox(const ViewSetup& camera, const Vector3& lightDirection, float distance, int mapSize,
                       float reachBehind) {
  const Vector3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vector3(0, -1, 0);
  const float nearDistance = std::max(camera.nearClip, 0.01f);
  const float farDistance = std::clamp(distance, nearDistance + 0.1f, std::max(camera.farClip, nearDistance + 0.1f));
  const auto corners = camera.FrustumCorners(nearDistance, farDistance);
  Vector3 centre(0);
  for (const auto& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0;
  for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
  // Quantised so the box size does not flicker with rounding as the camera turns.
  radius = std::ceil(radius * 4.0f) / 4.0f;

  // With a nearly vertical light the y axis would be almost parallel to dir and could not fix the
  // view's sideways axis.
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Looks from the world origin, not the camera, so the texel grid depends on the light's
  // direction alone.
  glm::mat4 lightView = glm::lookAtLH(Vector3(0), dir, up);
  // Snap the centre, seen from the light, to whole texels.
  const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
  // Radius 32 on a 1024 map gives texels of 0.0625, so 3.1 becomes 3.0625.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Only the side towards the light is extended; the far side ends at the sphere.
  const glm::mat4 projection =
      glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - reachBehind, c.z + radius);
  return projection * lightView;
}

}  // namespace Engine::Render
