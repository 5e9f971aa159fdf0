// The sun of a scene: light from one direction (its object's forward, the way the light travels),
// with a colour, a strength and a shadow map. The renderer lights with the first live one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class World;

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  bool shadows = true;
  // How much of the direct light a shadow takes away: 1 leaves only the ambient light.
  float shadowStrength = 0.75f;
  // How far from the camera shadows reach, in metres (a smaller reach gives sharper shadows).
  float shadowDistance = 45.0f;

  // Unit vector the light travels along, in world space.
  Vector3 Direction() const;
  // Points the light along `direction` (world space).
  void SetDirection(const Vector3& direction);

  // The first active and enabled light, in creation order; nullptr when none.
  static DirectionalLight* Main(const World& world);
};

}  // namespace Engine
