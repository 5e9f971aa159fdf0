// How the particles of the ParticleSystem on the same object are drawn. A system without one is
// drawn as confetti.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

enum class ParticleStyle {
  Confetti,  // paper slips that flutter (the rotation also tips them towards and away from the camera)
  Square,    // flat squares facing the camera
  Disc,      // soft round dots (dust, sparks)
};

class ParticleLook : public Component {
 public:
  ParticleStyle style = ParticleStyle::Confetti;
  // Particles that add light instead of covering what lies behind (sparks, glows).
  bool additive = false;
};

}  // namespace Engine
