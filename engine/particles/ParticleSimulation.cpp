// Stepping the particle systems of a World.
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine::Particles {

ParticleSimulation& ParticleSimulation::Of(World& world) {
  if (auto* system = world.GetSystem<ParticleSimulation>()) return *system;
  return world.AddSystem<ParticleSimulation>();
}

void ParticleSimulation::Register(ParticleSystem& system) {
  // Dead handles go first, because the search below dereferences the handles it compares.
  _systems.erase(std::remove_if(_systems.begin(), _systems.end(), [](const auto& h) { return !h.Exists(); }),
                 _systems.end());
  // Keeps creation order whatever the order of registration. The order matters because systems
  // draw from one random stream: stepping them differently would hand each one different numbers.
  auto at = std::upper_bound(_systems.begin(), _systems.end(), system.CreationIndex(),
                             [](unsigned long long index, const Handle<ParticleSystem>& h) {
                               return index < h->CreationIndex();
                             });
  _systems.insert(at, Handle<ParticleSystem>(&system));
}

void ParticleSimulation::OnAnimate(double scaledDelta, double unscaledDelta) {
  _systems.erase(std::remove_if(_systems.begin(), _systems.end(), [](const auto& h) { return !h.Exists(); }),
                 _systems.end());
  for (const auto& h : _systems) {
    ParticleSystem* p = h.Get();
    // A stopped system is still stepped while it has particles left, so they can finish their
    // lives; once empty it is skipped.
    if (p && !p->IsDestroyed() && p->IsActiveAndEnabled() && p->IsAlive()) p->Simulate(scaledDelta);
  }
}

}  // namespace Engine::Particles
