#include "game/world/ConfettiBehaviour.h"

namespace Game::Scripts::Behaviours {

void ConfettiBehaviour::LaunchConfettis() {
  ++_launches;
  // Levels bring their own systems to the scene-wide confetti; those of a level gone are dropped.
  std::erase_if(particles, [](const Engine::Handle<Engine::ParticleSystem>& system) { return !system.Exists(); });
  for (const auto& system : particles) system->Play(true);
  Launched.Raise();
}

}  // namespace Game::Scripts::Behaviours
