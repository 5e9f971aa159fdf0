// Engine systems plugged into the frame: physics, animation, tweens, assets, cameras, rendering.
// The core knows only this interface; the runtime installs the systems in the order the frame
// needs them.
#pragma once

namespace Engine {

class System {
 public:
  virtual ~System() = default;
  // Right after the pointer is sampled, before any first-frame or frame callback (UI pointer
  // dispatch: a press on a button is known before game code looks at the pointer).
  virtual void OnInputSampled() {}
  // Inside each fixed step, after every component's physics-step callback.
  virtual void OnPhysicsStep(double step) {}
  // After the timed routines: animators, tweens, asset completions (in install order).
  virtual void OnAnimate(double scaledDelta, double unscaledDelta) {}
  // After the after-frame callbacks: cameras pick and blend.
  virtual void OnCamera() {}
  virtual void OnRender() {}
  // Before deferred destroys and scene loads.
  virtual void OnEndOfFrame() {}
};

}  // namespace Engine
