// Small builders for the animation tests: clips that turn one bone about x, and a rig with an
// animator driven by the world's 60 Hz frame clock.
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/FrameLoop.h"

namespace Engine::Testing {

inline constexpr double FRAME = 1.0 / 60.0;

// "Arm" turned about x from `fromDegrees` at 0 to `toDegrees` at `length`.
inline std::shared_ptr<AnimationClip> ArmClip(const std::string& name, float length, float fromDegrees,
                                              float toDegrees, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->loop = loop;
  clip->AddRotationKey("Arm", 0, Euler(fromDegrees, 0, 0));
  clip->AddRotationKey("Arm", length, Euler(toDegrees, 0, 0));
  return clip;
}

// A held pose: "Arm" at `degrees` about x for the whole clip.
inline std::shared_ptr<AnimationClip> ArmPose(const std::string& name, float length, float degrees, bool loop = true) {
  return ArmClip(name, length, degrees, degrees, loop);
}

struct Rig {
  explicit Rig(World& world)
      : root(world.CreateObject("Rig")), arm(world.CreateObject("Arm", &root.GetTransform())) {}
  SceneObject& root;
  SceneObject& arm;

  Animator& AddAnimator(std::shared_ptr<AnimatorController> controller) {
    Animator& a = root.AddComponent<Animator>();
    a.SetController(std::move(controller));
    return a;
  }
  // Degrees between the arm's local rotation and a turn of `degrees` about x.
  float ArmOffFrom(float degrees) const { return AngleBetween(arm.GetTransform().LocalRotation(), Euler(degrees, 0, 0)); }
};

inline void RunFrames(World& world, int count) {
  ::Testing::RunFrames(world, count);
}

}  // namespace Engine::Testing
