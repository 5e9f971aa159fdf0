// Runs the world's tweens in the frame's animate phase and binds the Tween facade to them.
#pragma once

#include "engine/core/System.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class TweenSystem final : public System {
 public:
  TweenSystem() { Tween::Bind(&_manager); }
  ~TweenSystem() override { Tween::Bind(nullptr); }
  void OnAnimate(double scaledDelta, double unscaledDelta) override { _manager.Advance(scaledDelta, unscaledDelta); }
  Tweening::TweenManager& Manager() { return _manager; }

 private:
  Tweening::TweenManager _manager;
};

}  // namespace Engine
