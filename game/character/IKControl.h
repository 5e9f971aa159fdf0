// Points the hands and the head at targets during the animator's IK pass. Sits on the animator's
// own object; it only sets goals and weights (rotation weights are left alone).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace Game::Scripts::Behaviours {

class IKControl : public Engine::Component {
 public:
  // Found on the same object on the first frame.
  Engine::Handle<Engine::Animator> animator;
  // Authored; each target may be empty.
  bool ikActive = false;
  Engine::Handle<Engine::SceneObject> rightTarget;
  Engine::Handle<Engine::SceneObject> leftTarget;
  Engine::Handle<Engine::SceneObject> lookTarget;

  void ToggleIK(bool isEnabled) { ikActive = isEnabled; }
  void OnAnimatorIK(int layer) override;

 protected:
  void OnFirstFrame() override;
};

}  // namespace Game::Scripts::Behaviours
