// The particle phase: every live particle system, in creation order, steps by the frame's scaled
// delta during the animation phase. Installed in a World on first use (the first particle
// system created installs it).
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace Engine {
class World;
class ParticleSystem;
}  // namespace Engine

namespace Engine::Particles {

class ParticleSimulation final : public System {
 public:
  ParticleSimulation() = default;
  static ParticleSimulation& Of(World& world);

  void Register(ParticleSystem& system);
  void OnAnimate(double scaledDelta, double unscaledDelta) override;

 private:
  std::vector<Handle<ParticleSystem>> _systems;  // creation order
};

}  // namespace Engine::Particles
