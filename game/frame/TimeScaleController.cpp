/*
 * Keeps one factor per channel and pushes the resulting scale to the engine after each change.
 * PlayImpact loads two countdowns, which OnFrame spends one after the other in unscaled time. Set
 * and the reset methods act at once through Apply. Destruction resets the channels, so a slowdown
 * does not outlive its controller.
 */
#include "game/frame/TimeScaleController.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Game::Scripts::Controllers {

void TimeScaleController::PlayImpact() {
  _hitStopLeft = std::max(0.0f, hitStopSeconds);
  _impactLeft = std::max(0.0f, impactSeconds);
  _requestedInFrame = Engine::Time::FrameCount();
  // Both channels are lowered together: the freeze wins while it lasts, and the impact scale shows
  // as soon as it is lifted. A zero or negative duration leaves its channel at 1.
  _scales[static_cast<int>(TimeScaleChannel::HitStop)] = _hitStopLeft > 0 ? 0.0f : 1.0f;
  _scales[static_cast<int>(TimeScaleChannel::Impact)] = _impactLeft > 0 ? std::clamp(impactScale, 0.0f, 1.0f) : 1.0f;
  Apply();
}

void TimeScaleController::EndImpact() {
  _hitStopLeft = _impactLeft = 0;
  _scales[static_cast<int>(TimeScaleChannel::HitStop)] = 1;
  _scales[static_cast<int>(TimeScaleChannel::Impact)] = 1;
  Apply();
}

void TimeScaleController::SetReplaySlowMotion(bool on) {
  Set(TimeScaleChannel::Replay, on ? replayScale : 1.0f);
}

void TimeScaleController::Set(TimeScaleChannel channel, float scale) {
  _scales[static_cast<int>(channel)] = std::clamp(scale, 0.0f, 1.0f);
  Apply();
}

void TimeScaleController::ResetAll() {
  _hitStopLeft = _impactLeft = 0;
  _scales.fill(1);
  Apply();
}

float TimeScaleController::Scale() const { return *std::min_element(_scales.begin(), _scales.end()); }

void TimeScaleController::Apply() { Engine::Time::SetTimeScale(Scale()); }

void TimeScaleController::OnFrame() {
  if (!ImpactPlaying() || Engine::Time::FrameCount() == _requestedInFrame) return;
  double real = Engine::Time::UnscaledDeltaTime();
  // The freeze runs out first; what is left of this frame already counts towards the slowdown.
  if (_hitStopLeft > 0) {
    // With the authored defaults, a first counted frame of 0.1 s spends 0.07 on the freeze and
    // takes the other 0.03 off the slowdown, leaving 0.42.
    const double used = std::min(real, _hitStopLeft);
    _hitStopLeft -= used;
    real -= used;
    // The tolerance absorbs rounding remainders, and the exact zero lets the slowdown's test below
    // pass.
    if (_hitStopLeft <= 1e-9) {
      _hitStopLeft = 0;
      _scales[static_cast<int>(TimeScaleChannel::HitStop)] = 1;
    }
  }
  if (_hitStopLeft == 0 && _impactLeft > 0) {
    _impactLeft -= real;
    if (_impactLeft <= 1e-9) {
      _impactLeft = 0;
      _scales[static_cast<int>(TimeScaleChannel::Impact)] = 1;
    }
  }
  Apply();
}

void TimeScaleController::OnDestroy() { ResetAll(); }

void TimeScaleController::PlayImpactIfAny() {
  if (auto* controller = Instance()) controller->PlayImpact();
}
void TimeScaleController::EndImpactIfAny() {
  if (auto* controller = Instance()) controller->EndImpact();
}
void TimeScaleController::SetReplaySlowMotionIfAny(bool on) {
  if (auto* controller = Instance()) controller->SetReplaySlowMotion(on);
}
void TimeScaleController::ResetAllIfAny() {
  if (auto* controller = Instance()) controller->ResetAll();
}

}  // namespace Game::Scripts::Controllers
