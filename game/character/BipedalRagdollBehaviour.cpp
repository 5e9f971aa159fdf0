/*
 * Keeps one list of rigid bodies and one root bone per body part, all authored. Toggle and
 * TogglePart both end in Switch, which changes a body between kinematic and physical and clears
 * its motion. The lookups translate between parts and bones in either direction, and Collect
 * undoes a detached hips node by restoring its parent and local pose.
 */
#include "game/character/BipedalRagdollBehaviour.h"

#include <cassert>

namespace Game::Scripts::Behaviours {

using Enums::HumanBodyPart;

void BipedalRagdollBehaviour::Switch(BoneBodies& bodies, bool state) {
  // A part always starts its ragdoll motion from rest, whatever the animation was doing.
  for (auto& handle : bodies) {
    Engine::RigidBody* body = handle.Get();
    // Empty or expired entries are passed over, so a lost bone doesn't stop the rest of its part.
    if (!body) continue;
    body->SetKinematic(!state);
    // Cleared on every call, not just on a change: a limp arm already swinging stops dead when
    // Toggle(true) follows.
    body->SetLinearVelocity(Engine::Vector3(0, 0, 0));
    body->SetAngularVelocity(Engine::Vector3(0, 0, 0));
  }
}

void BipedalRagdollBehaviour::Toggle(bool state) {
  Switch(coreBones, state);
  Switch(headBones, state);
  Switch(leftHipBones, state);
  Switch(rightHipBones, state);
  Switch(leftForeLegBones, state);
  Switch(rightForeLegBones, state);
  Switch(leftForeArmBones, state);
  Switch(rightForeArmBones, state);
  Switch(leftShoulderBones, state);
  Switch(rightShoulderBones, state);
}

// An arm maps to its shoulder list and a leg to its hip list. The fore parts have lists of their
// own, so switching LeftArm leaves the leftForeArmBones bodies alone unless they are authored in
// both.
BipedalRagdollBehaviour::BoneBodies* BipedalRagdollBehaviour::BodiesOf(HumanBodyPart part) {
  switch (part) {
    case HumanBodyPart::Torso: return &coreBones;
    case HumanBodyPart::LeftArm: return &leftShoulderBones;
    case HumanBodyPart::LeftLeg: return &leftHipBones;
    case HumanBodyPart::RightArm: return &rightShoulderBones;
    case HumanBodyPart::RightLeg: return &rightHipBones;
    case HumanBodyPart::Neck: return &headBones;
    case HumanBodyPart::LeftForeArm: return &leftForeArmBones;
    case HumanBodyPart::RightForeArm: return &rightForeArmBones;
    case HumanBodyPart::LeftForeLeg: return &leftForeLegBones;
    case HumanBodyPart::RightForeLeg: return &rightForeLegBones;
    case HumanBodyPart::Invalid: break;
  }
  // Reached for Invalid and for values outside the enumeration; TogglePart then does nothing.
  return nullptr;
}

void BipedalRagdollBehaviour::TogglePart(HumanBodyPart part, bool state) {
  if (BoneBodies* bodies = BodiesOf(part)) Switch(*bodies, state);
}

Engine::Transform* BipedalRagdollBehaviour::GetRootBone(HumanBodyPart part) const {
  const Engine::Handle<Engine::SceneObject>* root = nullptr;
  switch (part) {
    case HumanBodyPart::Torso: root = &hips; break;
    case HumanBodyPart::LeftArm: root = &leftShoulder; break;
    case HumanBodyPart::LeftLeg: root = &leftHip; break;
    case HumanBodyPart::RightArm: root = &rightShoulder; break;
    case HumanBodyPart::RightLeg: root = &rightHip; break;
    case HumanBodyPart::Neck: root = &head; break;
    case HumanBodyPart::LeftForeArm: root = &leftForeArm; break;
    case HumanBodyPart::RightForeArm: root = &rightForeArm; break;
    case HumanBodyPart::LeftForeLeg: root = &leftForeLeg; break;
    case HumanBodyPart::RightForeLeg: root = &rightForeLeg; break;
    case HumanBodyPart::Invalid: break;
  }
  if (!root) return nullptr;
  Engine::SceneObject* node = root->Get();
  // Null also when the part is known but its root was never authored or has been destroyed.
  return node ? &node->GetTransform() : nullptr;
}

HumanBodyPart BipedalRagdollBehaviour::BoneToBodyPart(const Engine::SceneObject* object) const {
  // Without this check, a null object would match the first entry whose handle is empty.
  if (!object) return HumanBodyPart::Invalid;
  // The first match wins if a bone is listed twice.
  for (const BonePart& entry : bonesToPartMap)
    if (entry.bone.Get() == object) return entry.part;
  return HumanBodyPart::Invalid;
}

void BipedalRagdollBehaviour::Collect() {
  Engine::SceneObject* hipsNode = hips.Get();
  Engine::SceneObject* home = hipsOriginal.Get();
  assert(hipsNode && home && "BipedalRagdollBehaviour::Collect needs both `hips` and `hipsOriginal` authored.");
  // Covers builds where the assert is compiled out: the hips then stay where they are.
  if (!hipsNode || !home) return;
  Engine::Transform& t = hipsNode->GetTransform();
  const Engine::Transform& reference = home->GetTransform();
  // The parent comes first, because the local pose set below is relative to it; under another
  // parent the same numbers would give a different place.
  t.SetParent(reference.Parent(), true);
  t.SetLocalPosition(reference.LocalPosition());
  t.SetLocalRotation(reference.LocalRotation());
}

}  // namespace Game::Scripts::Behaviours
