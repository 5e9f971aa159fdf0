/*
 * Films one breaking limb at a time and holds the popup open until a short tween has run. The
 * static calls look up the singleton and drop the request when there is none. Initialize has to
 * come before a hit counts, because it sets the armed flag and subscribes to the end-of-animation
 * event. From then on _capturing ties the steps together: Capture sets it, OnAfterFrame aims the
 * camera while it holds, and the closing tween or Disarm clears it.
 */
#include "game/world/DamageEffectController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/frame/TimeScaleController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/feedback/Vibrator.h"

namespace Game::Scripts::Controllers {

void DamageEffectController::Initialize() {
  if (auto* controller = Instance()) controller->Arm();
}

void DamageEffectController::PlayerReceivedDamage(Engine::SceneObject& bone,
                                                  ::Behaviours::BreakableBoneBehaviour& breakable) {
  auto* controller = Instance();
  // A hit during a running close-up is dropped, not queued, and that includes the 0.2 seconds of
  // closing, since _capturing holds until the tween completes.
  if (!controller || controller->_capturing || !controller->_initialized) return;
  controller->Capture(bone, breakable);
}

void DamageEffectController::Dispose() {
  if (auto* controller = Instance()) controller->Disarm();
}

void DamageEffectController::Arm() {
  _initialized = true;
  // Armed again without a dispose in between: one subscription still.
  Unsubscribe();
  // The event is static and can outlive this controller, so the callback goes through a handle and
  // does nothing once the controller is gone.
  Engine::Handle<DamageEffectController> self(this);
  _finishedSubscription = Engine::ScopedSubscription::To(
      ::Behaviours::BreakableBoneBehaviour::FinishedAnimating,
      [self](::Behaviours::BreakableBoneBehaviour& breakable) {
        if (auto* controller = self.Get()) controller->OnFinishedAnimating(breakable);
      });
}

void DamageEffectController::Capture(Engine::SceneObject& bone, ::Behaviours::BreakableBoneBehaviour& breakable) {
  Helpers::Vibrator::Heavy(0);
  if (auto* hud = UiController::Instance()) {
    if (auto* display = hud->DamagedBoneDisplay(); display && !display->IsOpen()) display->Open();
    if (auto* frame = hud->DamageFrame()) frame->Impulse();
  }
  _bone = Engine::Handle<Engine::SceneObject>(&bone);
  // Flag and bone are stored before Play, so an end announced from inside it would already find
  // its match in OnFinishedAnimating.
  _capturing = true;
  _breakableBone = Engine::Handle<::Behaviours::BreakableBoneBehaviour>(&breakable);
  breakable.Play();
  if (auto* camera = damageCamera.Get()) camera->Owner().SetActive(true);
}

void DamageEffectController::OnAfterFrame() {
  if (!_capturing) return;
  Engine::Camera* camera = damageCamera.Get();
  Engine::SceneObject* bone = _bone.Get();
  if (!camera || !bone) return;
  // The middle of the limb, where its x-ray bone cracks, rather than the joint it hangs from.
  const auto* breakable = _breakableBone.Get();
  const Engine::Vector3 target = breakable ? breakable->GetTransform().Position() : bone->GetTransform().Position();
  Engine::Transform& t = camera->GetTransform();
  // The offset is added in world axes, so the camera does not swing round with the limb: a target
  // at (0, 5, 2) with the default offset puts it at (0.4, 5.2, 1.4). LookAt depends on this
  // position and has to follow it.
  t.SetPosition(target + followOffset);
  t.LookAt(target);
  // The lens stays where it is authored; what stands between it and the limb is left out of
  // this camera's picture only.
  camera->keepInSight = Engine::Handle<Engine::SceneObject>(bone);
  camera->sightPoint = target;
}

void DamageEffectController::OnFinishedAnimating(::Behaviours::BreakableBoneBehaviour& breakable) {
  // Every breakable bone raises the same event; only the filmed one may end the close-up.
  if (&breakable != _breakableBone.Get()) return;
  if (_internalTween.IsActive()) _internalTween.Kill();
  Engine::Handle<DamageEffectController> self(this);
  // The close-up's own share of the time scale, not the engine's: a slowdown running meanwhile
  // keeps its length.
  using Channel = TimeScaleChannel;
  _internalTween = Engine::Tween::To<float>(
                       [] {
                         auto* time = TimeScaleController::Instance();
                         return time ? time->Get(Channel::CloseUp) : 1.0f;
                       },
                       [](float scale) {
                         if (auto* time = TimeScaleController::Instance()) time->Set(Channel::CloseUp, scale);
                       },
                       1.0f, CLOSING_TIME)
                       .SetUpdate(true)
                       .SetTarget(this, Guard())
                       .OnComplete([self] {
                         DamageEffectController* controller = self.Get();
                         if (!controller) return;
                         // From here the next hit is accepted again.
                         controller->_capturing = false;
                         controller->_internalTween = {};
                         if (auto* hud = UiController::Instance())
                           if (auto* display = hud->DamagedBoneDisplay()) display->Close();
                       });
}

void DamageEffectController::Disarm() {
  _initialized = false;
  _capturing = false;
  if (auto* hud = UiController::Instance())
    if (auto* frame = hud->DamageFrame()) frame->Clear();
  // The tween has to stop before the scales are reset, or its next update would write the close-up
  // channel again.
  if (_internalTween.IsActive()) _internalTween.Kill();
  _internalTween = {};
  TimeScaleController::ResetAllIfAny();
  Unsubscribe();
}

void DamageEffectController::Unsubscribe() {
  _finishedSubscription.Reset();
}

void DamageEffectController::OnDestroy() {
  if (_internalTween.IsActive()) _internalTween.Kill();
  Unsubscribe();
}

}  // namespace Game::Scripts::Controllers
