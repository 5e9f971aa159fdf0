// The character's animator wrapper: sets the jump's animation parameters and relays the jump
// animation's take-off event to whoever launches the character.
#pragma once

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::Behaviours {

class PlayerAnimatorBehaviour : public Engine::Component {
 public:
  // The animation event the jump clip fires at its take-off point.
  static constexpr const char* JUMP_EVENT = "OnJumpTriggered";
  // Animator parameter ids, computed once for the class.
  static inline const int Prepare = Engine::Animator::StringToHash("Prepare");              // trigger
  static inline const int FlipBackwards = Engine::Animator::StringToHash("FlipBackwards");  // trigger
  static inline const int IsRotating = Engine::Animator::StringToHash("IsRotating");        // bool

  // The jump animation has reached its take-off point.
  Engine::Event<> JumpTriggered;

  // Authored.
  Engine::Handle<Engine::Animator> playerAnimator;

  // The running animator-speed tween, if any.
  Engine::TweenHandle animatorSpeedModifierTween;

  void PlayPreparingAnimation();
  void PlayJumpingAnimation();
  void ToggleRotating(bool isRotating);
  // Called by the jump animation's event.
  void OnJumpTriggered();
  void StartSpringing(float duration, std::function<void()> onComplete = {});
  void ToggleRootMotion(bool isEnabled);
  void ToggleAnimator(bool isEnabled);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::Handle<Engine::Animator> _listenedAnimator;
  Engine::SubscriptionId _jumpListener = Engine::NO_SUBSCRIPTION;
};

}  // namespace Game::Scripts::Behaviours
