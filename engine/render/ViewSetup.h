// Where a camera looks from and how wide, as matrices for the shaders. The engine is left-handed
// (x right, y up, z forward), so the view and projection are the left-handed ones: a camera looks
// down its +z, and nothing is mirrored between the world and the picture.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Engine::Render {

struct ViewSetup {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 9.0f / 16.0f;
  float nearClip = 0.3f;
  float farClip = 1000;
  Color clearColor{0, 0, 0, 1};
  // Shapes reaching the line from the lens to `sightTarget` are left out, but for those at or
  // below `sightOwner` (a camera's keepInSight).
  bool keepsSight = false;
  Vector3 sightTarget{0, 0, 0};
  const Transform* sightOwner = nullptr;

  glm::mat4 View() const;
  glm::mat4 Projection() const;
  glm::mat4 ViewProjection() const { return Projection() * View(); }
  // The eight corners of the view between `nearDistance` and `farDistance`, near four first.
  std::array<Vector3, 8> FrustumCorners(float nearDistance, float farDistance) const;
};

// The light's view of the part of the scene a camera sees up to `distance`: an orthographic box
// around the sphere holding that slice, reaching far enough back towards the light that casters
// outside the view still throw their shadows in. The box moves in whole shadow-map texels, so
// shadows do not shimmer while the camera moves.
glm::mat4 FitShadowBox(const ViewSetup& camera, const Vector3& lightDirection, float distance, int mapSize,
                       float reachBehind = 120.0f);

}  // namespace Engine::Render
