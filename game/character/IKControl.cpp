/*
 * Copies the targets' current positions into the animator on each IK pass, so hands and head
 * follow targets that move. While ikActive is off, the pass sets the three weights to 0 instead.
 */
#include "game/character/IKControl.h"

namespace Game::Scripts::Behaviours {

void IKControl::OnFirstFrame() { animator = Engine::Handle<Engine::Animator>(Owner().GetComponent<Engine::Animator>()); }

void IKControl::OnAnimatorIK(int /*layer*/) {
  Engine::Animator* a = animator.Get();
  if (!a) return;
  if (!ikActive) {
    a->SetIKPositionWeight(Engine::AvatarIKGoal::RightHand, 0);
    a->SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, 0);
    a->SetLookAtWeight(0);
    return;
  }
  // Each target is handled on its own: an empty or destroyed one is skipped, and this pass touches
  // neither its weight nor its position.
  if (Engine::SceneObject* look = lookTarget.Get()) {
    a->SetLookAtWeight(1);
    a->SetLookAtPosition(look->GetTransform().Position());
  }
  if (Engine::SceneObject* right = rightTarget.Get()) {
    a->SetIKPositionWeight(Engine::AvatarIKGoal::RightHand, 1);
    a->SetIKPosition(Engine::AvatarIKGoal::RightHand, right->GetTransform().Position());
  }
  if (Engine::SceneObject* left = leftTarget.Get()) {
    a->SetIKPositionWeight(Engine::AvatarIKGoal::LeftHand, 1);
    a->SetIKPosition(Engine::AvatarIKGoal::LeftHand, left->GetTransform().Position());
  }
}

}  // namespace Game::Scripts::Behaviours
