// The scene's surroundings: the sky gradient behind everything, the ambient light that fills the
// shadows (brighter from above, warmer from the ground), and optional distance fog.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class World;

// The renderer uses the first live one; without any, cameras clear to their clear colour and a
// neutral ambient light is used.
class SkySettings : public Component {
 public:
  // Sky seen straight up, at the horizon, and below the horizon.
  Color skyTop{0.27f, 0.56f, 0.93f, 1};
  Color skyHorizon{0.78f, 0.90f, 0.99f, 1};
  Color ground{0.93f, 0.80f, 0.62f, 1};
  // Light arriving from the sky (on faces pointing up) and from the ground (faces pointing down).
  Color ambientSky{0.62f, 0.72f, 0.90f, 1};
  Color ambientGround{0.55f, 0.45f, 0.36f, 1};
  float ambientIntensity = 0.55f;
  // A soft glow in the sky where the main light comes from.
  bool sunGlow = true;
  // Fog blends shapes into fogColor between fogStart and fogEnd metres from the camera.
  bool fog = false;
  Color fogColor{0.78f, 0.90f, 0.99f, 1};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;

  // The first active and enabled settings, in creation order; nullptr when none.
  static SkySettings* Active(const World& world);
};

}  // namespace Engine
