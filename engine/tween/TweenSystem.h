// Holds the world's tweens, runs them in the frame's animate phase, and is what the Tween facade
// reaches in the current world.
#pragma once

#include "engine/core/System.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class TweenSystem final : public System {
 public:
  void OnAnimate(double scaledDelta, double unscaledDelta) override { _manager.Advance(scaledDelta, unscaledDelta); }
  Tweening::TweenManager& Manager() { return _manager; }

 private:
  Tweening::TweenManager _manager;
};

}  // namespace Engine
