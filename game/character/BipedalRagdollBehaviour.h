// Switches a biped's bone bodies between animated (kinematic) and limp (physical), part by part,
// and tells which body part a bone belongs to. Knows nothing about what hit the bones.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/character/HumanBodyPart.h"

namespace Game::Scripts::Behaviours {

class BipedalRagdollBehaviour : public Engine::Component {
 public:
  using BoneBodies = std::vector<Engine::Handle<Engine::RigidBody>>;
  struct BonePart {
    Engine::Handle<Engine::SceneObject> bone;
    Enums::HumanBodyPart part = Enums::HumanBodyPart::Invalid;
  };

  // Authored. `hipsOriginal` is where the hips live: its parent is their home parent and its
  // local pose their home pose.
  Engine::Handle<Engine::SceneObject> hipsOriginal;
  // The root bone of each body part.
  Engine::Handle<Engine::SceneObject> head, hips, leftHip, rightHip, leftForeLeg, rightForeLeg, leftForeArm,
      rightForeArm, leftShoulder, rightShoulder;
  // The bone bodies of each body part.
  BoneBodies headBones, coreBones, leftHipBones, rightHipBones, leftForeLegBones, rightForeLegBones, leftForeArmBones,
      rightForeArmBones, leftShoulderBones, rightShoulderBones;
  // Which body part a bone belongs to.
  std::vector<BonePart> bonesToPartMap;

  // Every bone body physical (true) or kinematic (false), each starting from rest.
  void Toggle(bool state);
  // The bone bodies of one part; other values do nothing.
  void TogglePart(Enums::HumanBodyPart part, bool state);
  // The root bone of a part; nullptr for Invalid and values outside the enumeration.
  Engine::Transform* GetRootBone(Enums::HumanBodyPart part) const;
  // Invalid for an object that is not a bone of this ragdoll (another character's, or none).
  Enums::HumanBodyPart BoneToBodyPart(const Engine::SceneObject* object) const;
  // Puts the hips back under their home parent, in their home pose.
  void Collect();

 private:
  BoneBodies* BodiesOf(Enums::HumanBodyPart part);
  static void Switch(BoneBodies& bodies, bool state);
};

}  // namespace Game::Scripts::Behaviours
