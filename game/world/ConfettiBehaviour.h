// The confetti launched when a level completes.
// FIXME: counts its launches until the particle confetti of the level world exists.
#pragma once

#include "game/frame/Singleton.h"

namespace Game::Scripts::Behaviours {

class ConfettiBehaviour final : public Singleton<ConfettiBehaviour> {
 public:
  void LaunchConfettis() { ++_launches; }
  int Launches() const { return _launches; }

 private:
  int _launches = 0;
};

}  // namespace Game::Scripts::Behaviours
