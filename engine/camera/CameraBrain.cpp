// Choosing, blending and writing the main camera's shot.
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
// Clamping lets callers pass a ratio beyond the end of the blend. EaseInOut starts and ends with
// no speed: t = 0.25 gives 0.0625 × 2.5, about 0.156.
float Eased(CameraBlendStyle style, float t) {
  t = Clamp01(t);
  switch (style) {
    case CameraBlendStyle::Cut: return 1;
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}
}  // namespace

void CameraBrain::OnCreate() { CameraSystem::Of(Owner().GetWorld()).Register(*this); }

float CameraBrain::BlendWeight() const {
  if (!_blending || _blendDuration <= 0) return 1;
  return Eased(_blendStyle, static_cast<float>(_blendElapsed / _blendDuration));
}

void CameraBrain::Shake(float amplitude, float seconds) {
  if (amplitude <= 0 || seconds <= 0) return;
  // The old shake is judged by what is left of it: amplitude 0.4 with half its time remaining
  // counts as 0.2, so a new shake of 0.3 replaces it and one of 0.1 is dropped.
  const float running = _shakeLeft > 0 ? _shakeAmplitude * static_cast<float>(_shakeLeft / _shakeLength) : 0.0f;
  if (amplitude < running) return;
  _shakeAmplitude = amplitude;
  _shakeLength = _shakeLeft = seconds;
}

void CameraBrain::UpdateRig(VirtualCamera* best, double scaledDelta, double unscaledDelta) {
  const double delta = std::max(0.0, ignoreTimeScale ? unscaledDelta : scaledDelta);
  // Counted before the early return below, so a shake also runs out while no virtual camera is
  // live.
  if (_shakeLeft > 0) _shakeLeft = std::max(0.0, _shakeLeft - std::max(0.0, unscaledDelta));
  // The separate flag remembers that there was a pick even when its handle no longer resolves, so
  // losing the camera still counts as a change.
  const bool changed = best ? (!_hasActive || _active.Get() != best) : _hasActive;
  if (changed) {
    if (!best) {
      _active.Reset();
      _hasActive = false;
      _blending = false;
      _from.Reset();
      return;
    }
    const CameraBlend wanted = best->blendIn.value_or(defaultBlend);
    // After a spell with no pick _hasActive is false, so the next camera cuts in without a blend.
    const bool blend = _hasActive && _hasOutput && wanted.style != CameraBlendStyle::Cut && wanted.time > 0;
    if (blend) {
      VirtualCamera* previous = _active.Get();
      // From the shot on screen: the outgoing camera itself if nothing was mixed yet and it is
      // still live, otherwise the picture as it is now.
      if (!_blending && previous && previous->IsLive()) {
        _from = Handle<VirtualCamera>(previous);
      } else {
        _from.Reset();
      }
      _fromState = _output;
      _blending = true;
      // The frame that starts a blend adds no time to it, so its weight is 0 and the picture does
      // not jump.
      _blendElapsed = 0;
      _blendDuration = wanted.time;
      _blendStyle = wanted.style;
    } else {
      _blending = false;
      _from.Reset();
    }
    _active = Handle<VirtualCamera>(best);
    _hasActive = true;
  } else if (_blending) {
    _blendElapsed += delta;
    // The tolerance ends the blend on time when the summed frame times fall just short of the
    // duration through rounding.
    if (_blendElapsed + 1e-9 >= _blendDuration) {
      _blending = false;
      _from.Reset();
    }
  }
  if (!best) return;

  const CameraState target = best->State();
  if (_blending) {
    // Refreshing the stored shot while the source is live leaves its last placement to blend from
    // once it stops being live.
    if (VirtualCamera* from = _from.Get(); from && from->IsLive()) _fromState = from->State();
    _output = CameraState::Lerp(_fromState, target, BlendWeight());
  } else {
    _output = target;
  }
  _hasOutput = true;
  Write();
}

void CameraBrain::Write() {
  // The wobble is added to a copy, so _output stays steady and a blend starting from it does not
  // inherit the shake.
  Vector3 position = _output.position;
  if (_shakeLeft > 0) {
    // Three unrelated wobbles, fading out: no random draw, so equal runs shake alike.
    const float fade = static_cast<float>(_shakeLeft / _shakeLength);
    const float t = static_cast<float>(_shakeLength - _shakeLeft);
    const Vector3 wobble(std::sin(t * 71.0f), std::sin(t * 53.0f + 1.3f), std::sin(t * 61.0f + 2.1f));
    // The rotation turns the wobble into the camera's own axes.
    position += _output.rotation * wobble * (_shakeAmplitude * fade * fade);
  }
  GetTransform().SetPositionAndRotation(position, _output.rotation);
  if (auto* camera = Owner().GetComponent<Camera>()) camera->fieldOfView = _output.fieldOfView;
}

}  // namespace Engine
