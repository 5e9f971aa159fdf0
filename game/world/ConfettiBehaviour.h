// The confetti fired when a level completes with success.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Behaviours {

class ConfettiBehaviour final : public Singleton<ConfettiBehaviour> {
 public:
  // The confetti went off.
  static inline Engine::StaticEvent<> Launched{};

  // Authored; a level adds the systems placed around its stack when it is built.
  std::vector<Engine::Handle<Engine::ParticleSystem>> particles;

  // Starts every system of `particles`, each with its child systems.
  void LaunchConfettis();
  int Launches() const { return _launches; }

 private:
  int _launches = 0;
};

}  // namespace Game::Scripts::Behaviours
