/*
 * Drives one Animator through triggers, a bool and its playback speed, and passes the clip's
 * take-off event on as JumpTriggered. Jumping and springing share the playback speed, which is why
 * a jump kills a running speed tween before setting its own value. The methods do nothing when the
 * animator handle is empty.
 */
#include "game/character/PlayerAnimatorBehaviour.h"

#include "engine/tween/Tween.h"

namespace Game::Scripts::Behaviours {

void PlayerAnimatorBehaviour::OnCreate() {
  Engine::Animator* animator = playerAnimator.Get();
  if (!animator) return;
  // Remembers which animator issued the listener id: playerAnimator is public and may be
  // reassigned, but the id must be removed where it was registered.
  _listenedAnimator = playerAnimator;
  _jumpListener = animator->AddEventListener(JUMP_EVENT, std::function<void()>([this] { OnJumpTriggered(); }), this);
}

void PlayerAnimatorBehaviour::OnDestroy() {
  if (Engine::Animator* animator = _listenedAnimator.Get()) animator->RemoveEventListener(_jumpListener);
  _jumpListener = Engine::NO_SUBSCRIPTION;
  animatorSpeedModifierTween.Kill();
}

void PlayerAnimatorBehaviour::PlayPreparingAnimation() {
  if (Engine::Animator* animator = playerAnimator.Get()) animator->SetTrigger(Prepare);
}

void PlayerAnimatorBehaviour::PlayJumpingAnimation() {
  // A spring still easing the speed down would otherwise fight the jump's speed.
  if (animatorSpeedModifierTween.IsActive() && animatorSpeedModifierTween.IsPlaying())
    animatorSpeedModifierTween.Kill(false);
  Engine::Animator* animator = playerAnimator.Get();
  if (!animator) return;
  animator->speed = 0.5f;
  animator->SetTrigger(FlipBackwards);
}

void PlayerAnimatorBehaviour::ToggleRotating(bool isRotating) {
  if (Engine::Animator* animator = playerAnimator.Get()) animator->SetBool(IsRotating, isRotating);
}

void PlayerAnimatorBehaviour::OnJumpTriggered() { JumpTriggered.Raise(); }

void PlayerAnimatorBehaviour::StartSpringing(float duration, std::function<void()> onComplete) {
  Engine::Animator* animator = playerAnimator.Get();
  if (!animator) return;
  animator->SetTrigger(Prepare);
  // The tween may outlive the animator, so both lambdas go through a handle and check it on every
  // use.
  Engine::Handle<Engine::Animator> target(animator);
  // Starts at 0.6 whatever the speed was before and eases to 0.15. OutQuint does most of this
  // early: at half the duration it has covered 1 - 0.5^5 = 0.969 of the way, a speed of about
  // 0.16.
  animatorSpeedModifierTween =
      Engine::Tween::To<float>([target] { return target ? target->speed : 0.6f; },
                               [target](float v) {
                                 if (Engine::Animator* a = target.Get()) a->speed = v;
                               },
                               0.15f, duration)
          .From(0.6f)
          .SetEase(Engine::Ease::OutQuint)
          .SetTarget(this, Guard())
          .OnComplete([onComplete] {
            // onComplete defaults to an empty function, and calling that would throw.
            if (onComplete) onComplete();
          });
}

void PlayerAnimatorBehaviour::ToggleRootMotion(bool isEnabled) {
  if (Engine::Animator* animator = playerAnimator.Get()) animator->applyRootMotion = isEnabled;
}

void PlayerAnimatorBehaviour::ToggleAnimator(bool isEnabled) {
  if (Engine::Animator* animator = playerAnimator.Get()) animator->SetEnabled(isEnabled);
}

}  // namespace Game::Scripts::Behaviours
