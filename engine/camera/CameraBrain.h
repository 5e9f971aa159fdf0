// The blending rig on the main camera. In every camera phase it picks the live virtual camera of
// highest priority (a tie goes to the one that became live last) and writes that shot, the
// placement and the field of view, to its own object and camera. When the pick changes it
// blends from what it showed to the new shot over defaultBlend (eased in and out over 2 s unless
// configured); the first pick, and a Cut blend, switch at once. While a blend runs, the camera it
// leaves keeps moving if it is still live, and freezes where it was last seen if not. A pick
// that changes during a blend starts a new blend from the mixed shot on screen. With no live
// virtual camera the camera stays where it is.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {

class CameraBrain : public Component {
 public:
  CameraBlend defaultBlend;
  // Blends in real time instead of scaled game time.
  bool ignoreTimeScale = false;

  bool IsBlending() const { return _blending; }
  // The camera it films through (the incoming one during a blend); nullptr when none is live.
  VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
  // Eased weight of the incoming shot: from 0 when a blend starts to 1 when it ends (1 when
  // no blend runs).
  float BlendWeight() const;
  // What it wrote in the last camera phase.
  const CameraState& Output() const { return _output; }

  // A short shake of the picture: the lens wobbles by up to `amplitude` metres, dying out over
  // `seconds` of real time (a freeze of the game does not hold it). A stronger shake replaces a
  // weaker one still running.
  void Shake(float amplitude, float seconds);
  bool IsShaking() const { return _shakeLeft > 0; }

  // One camera phase with `best` as the pick; called by the camera system.
  void UpdateRig(VirtualCamera* best, double scaledDelta, double unscaledDelta);

 protected:
  void OnCreate() override;

 private:
  void Write();

  Handle<VirtualCamera> _active;
  bool _hasActive = false;
  bool _hasOutput = false;
  CameraState _output;

  float _shakeAmplitude = 0;
  double _shakeLength = 0, _shakeLeft = 0;

  bool _blending = false;
  double _blendElapsed = 0;
  double _blendDuration = 0;
  CameraBlendStyle _blendStyle = CameraBlendStyle::EaseInOut;
  Handle<VirtualCamera> _from;   // live source, if it was live when the blend started
  CameraState _fromState;        // its last seen shot, or the mixed shot a new blend left
};

}  // namespace Engine
