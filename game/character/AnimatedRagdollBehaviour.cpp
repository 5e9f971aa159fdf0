/*
 * Copies local poses from the source rig to the target each frame, for the bone indices still
 * listed in _animatedBoneIds. A routine started in the first frame maps every body part to its
 * bone indices and every bone to its part, then raises Ready. From then on Ragdoll can take a
 * part's indices off the list and hand its bodies to physics through the ragdoll switch.
 */
#include "game/character/AnimatedRagdollBehaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Game::Scripts::Behaviours {

using Enums::HumanBodyPart;

namespace {
// Static storage: the routine's frame keeps no temporary across its waits.
constexpr HumanBodyPart LIMBS[] = {HumanBodyPart::Neck, HumanBodyPart::LeftArm, HumanBodyPart::RightArm,
                                   HumanBodyPart::LeftLeg, HumanBodyPart::RightLeg};
}  // namespace

void AnimatedRagdollBehaviour::OnEnable() {
  // Enabling again refills the list, so parts taken out by Ragdoll are copied once more.
  _animatedBoneIds.clear();
  if (SkeletonBehaviour* rig = source.Get())
    for (int i = 0; i < rig->Count(); ++i) _animatedBoneIds.push_back(i);
}

void AnimatedRagdollBehaviour::OnFirstFrame() { StartRoutine(BuildPartTables()); }

Engine::Routine AnimatedRagdollBehaviour::BuildPartTables() {
  _partBoneIds.clear();
  _boneBodyPart.clear();
  // One wait here and one after each of the five limbs: Ready comes after six physics steps.
  co_await Engine::NextPhysicsStep();
  // The limbs first, so that the torso's walk (which reaches them too) leaves them their parts.
  for (HumanBodyPart part : LIMBS) {
    // Fetched anew after each wait, as the component may be gone by then.
    BipedalRagdollBehaviour* switcher = ragdoll.Get();
    ExtractPart(part, switcher ? switcher->GetRootBone(part) : nullptr);
    co_await Engine::NextPhysicsStep();
  }
  BipedalRagdollBehaviour* switcher = ragdoll.Get();
  ExtractPart(HumanBodyPart::Torso, switcher ? switcher->GetRootBone(HumanBodyPart::Torso) : nullptr);
  _ready = true;
  Ready.Raise();
}

void AnimatedRagdollBehaviour::ExtractPart(HumanBodyPart part, Engine::Transform* root) {
  std::vector<int> ids;
  const SkeletonBehaviour* rig = target.Get();
  std::vector<Engine::Transform*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    Engine::Transform* node = stack.back();
    stack.pop_back();
    // Without a target rig the index is -1, which matches nothing in _animatedBoneIds.
    ids.push_back(rig ? rig->IndexOf(*node) : -1);
    // The first walk to reach a node names its part, but the index goes into each walk's list. An
    // arm bone under the hips stays LeftArm here, yet is in the torso's list too, so a limp torso
    // stops copying it.
    if (!_boneBodyPart.count(node)) _boneBodyPart[node] = NodePart{Engine::Handle<Engine::SceneObject>(&node->Owner()), part};
    for (Engine::Transform* child : node->Children()) stack.push_back(child);
  }
  _partBoneIds[part] = std::move(ids);
}

void AnimatedRagdollBehaviour::OnFrame() {
  const SkeletonBehaviour* from = source.Get();
  const SkeletonBehaviour* to = target.Get();
  if (!from || !to) return;
  for (int index : _animatedBoneIds) {
    const Engine::Transform& s = (*from)[index];
    // The source's index is used on the target unchecked, so both rigs need the same bone order.
    Engine::Transform& t = (*to)[index];
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalRotation(s.LocalRotation());
  }
}

HumanBodyPart AnimatedRagdollBehaviour::BoneToBodyPart(const Engine::Transform& bone) const {
  auto it = _boneBodyPart.find(&bone);
  // The key is a bare address; the handle check rejects a new node that took a destroyed one's
  // place.
  if (it == _boneBodyPart.end() || it->second.node.Get() != &bone.Owner()) return HumanBodyPart::Invalid;
  return it->second.part;
}

void AnimatedRagdollBehaviour::Ragdoll(HumanBodyPart part) {
  auto ids = _partBoneIds.find(part);
  if (!_ready || ids == _partBoneIds.end()) {
    Engine::Log::Warning("AnimatedRagdollBehaviour: part " + std::to_string(static_cast<int>(part)) +
                             (_ready ? " has no bone list" : " asked for before the part tables are ready") +
                             "; nothing goes limp.",
                         &Owner());
    return;
  }
  for (int id : ids->second)
    _animatedBoneIds.erase(std::remove(_animatedBoneIds.begin(), _animatedBoneIds.end(), id), _animatedBoneIds.end());
  BipedalRagdollBehaviour* switcher = ragdoll.Get();
  if (!switcher) return;
  switcher->TogglePart(part, true);
  if (part == HumanBodyPart::Torso) {
    switcher->Toggle(true);
    // Detached, the hips no longer move with their former parent; Collect puts them back.
    if (SkeletonBehaviour* rig = target.Get()) rig->Hips().SetParent(nullptr, true);
  }
}

}  // namespace Game::Scripts::Behaviours
