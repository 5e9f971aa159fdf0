/*
 * Builds a posable copy of the character for replays. The rig comes without an animator; a
 * manually updated timeline on its armature holds a flip clip made from two of the player's poses,
 * and DummyPlayerCharacter gets handles to the timeline and the rig's parts. All replay characters
 * share the one clip.
 */
#include "content/levels/ReplayCharacter.h"

#include <vector>

#include "content/character/CharacterClips.h"
#include "content/character/CharacterRig.h"
#include "content/world/PhysicsLayers.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/assets/ContentData.h"
#include "engine/core/World.h"

namespace Content::Levels {

namespace {

// Makes the clip from the first frame of two player clips: the layout pose at 0, the rotating pose
// at half the length and again at the end. With a length of 2, the body closes from 0 to 1 and
// stays tucked from 1 to 2. A missing clip leaves its pose list empty and adds no keys.
std::shared_ptr<const Engine::AnimationClip> MakeReplayFlipClip() {
  const float length = Engine::ContentData::File("world.json").Number("replay.length", 1.0f, 0.1f, 10.0f);
  auto clip = std::make_shared<Engine::AnimationClip>();
  clip->name = "ReplayFlip";
  clip->length = length;
  // Open at the start of the cycle, tucked from the middle on: a replay that starts late in the
  // cycle shows the tuck the player holds while spinning.
  std::vector<Engine::BonePose> open, tucked;
  if (auto layout = Character::PlayerClip(Character::STATE_LAYOUT)) layout->Sample(0, open);
  if (auto rotating = Character::PlayerClip(Character::STATE_ROTATING)) rotating->Sample(0, tucked);
  for (const auto& pose : open) {
    if (pose.hasRotation) clip->AddRotationKey(pose.path, 0, pose.rotation);
    if (pose.hasPosition) clip->AddPositionKey(pose.path, 0, pose.position);
  }
  // The same pose keyed twice holds the tuck still through the second half.
  for (const auto& pose : tucked) {
    if (pose.hasRotation) {
      clip->AddRotationKey(pose.path, 0.5f * length, pose.rotation);
      clip->AddRotationKey(pose.path, length, pose.rotation);
    }
    if (pose.hasPosition) {
      clip->AddPositionKey(pose.path, 0.5f * length, pose.position);
      clip->AddPositionKey(pose.path, length, pose.position);
    }
  }
  return clip;
}

}  // namespace

// The clip is built at the first call and kept, so a later change of the length in world.json has
// no effect on it.
std::shared_ptr<const Engine::AnimationClip> ReplayFlipClip() {
  static const std::shared_ptr<const Engine::AnimationClip> clip = MakeReplayFlipClip();
  return clip;
}

Game::Scripts::Behaviours::DummyPlayerCharacter& BuildReplayCharacter(Engine::World& world, Engine::Transform* parent,
                                                                      const std::string& name) {
  Game::Scripts::Behaviours::DummyPlayerCharacter* dummy = nullptr;
  world.Build([&] {
    auto& root = world.CreateObject(name, parent);
    // Hidden until its replay: its bones stay out of the simulation meanwhile.
    root.SetActive(false);
    Character::RigOptions options;
    options.boneLayer = Layers::REPLAY_BONES;
    options.withAnimator = false;
    const Character::CharacterRig rig = Character::BuildRig(world, &root.GetTransform(), options);

    auto& director = rig.armature->AddComponent<Engine::TimelinePlayer>();
    director.clip = ReplayFlipClip();
    director.wrapMode = Engine::TimelineWrapMode::Hold;
    // Manual updates mean the timeline does not advance by itself; whoever holds the director has
    // to move it.
    director.updateMode = Engine::TimelineUpdateMode::Manual;

    dummy = &root.AddComponent<Game::Scripts::Behaviours::DummyPlayerCharacter>();
    dummy->director = Engine::Handle<Engine::TimelinePlayer>(&director);
    dummy->skeleton = Engine::Handle<Game::Scripts::Behaviours::SkeletonBehaviour>(rig.skeleton);
    dummy->ragdoll = Engine::Handle<Game::Scripts::Behaviours::BipedalRagdollBehaviour>(rig.ragdoll);
    dummy->skinnedMeshToggler = Engine::Handle<Game::Scripts::Behaviours::ToggleSkinnedMeshesByPartBehaviour>(rig.toggleParts);
    dummy->helmetAssigningController = Engine::Handle<Game::Scripts::Behaviours::HelmetAssigningController>(rig.helmetAssigner);
  });
  // Build must have run its callback before returning, since dummy is set in there.
  return *dummy;
}

}  // namespace Content::Levels
