/*
 * Turns the character tuning into animation clips and the state machine that plays them. MakeClip
 * writes the keys of one state, addressing bones by the slash-separated paths from BonePath, and
 * MakeAnimatorController joins five such clips with transitions. The player's set is built once
 * and shared read-only through PlayerAnimatorController and PlayerClip, while MakeBreakClip builds
 * a new clip on each call.
 */
#include "content/character/CharacterClips.h"

#include <map>

#include "engine/core/Log.h"
#include "game/character/PlayerAnimatorBehaviour.h"

namespace Content::Character {

// Walks from the bone up to its root, putting each parent in front: a Hand under Arm under Hips
// gives "Hips/Arm/Hand". The parent links must end at a root, or the loop does not finish. A name
// the tuning lacks gives an empty path.
std::string BonePath(const CharacterTuning& tuning, const std::string& bone) {
  std::string path;
  for (const BoneTuning* b = tuning.Bone(bone); b; b = b->parent.empty() ? nullptr : tuning.Bone(b->parent))
    path = path.empty() ? b->name : b->name + "/" + path;
  return path;
}

std::shared_ptr<const Engine::AnimationClip> MakeClip(const CharacterTuning& tuning, const std::string& name) {
  auto clip = std::make_shared<Engine::AnimationClip>();
  clip->name = name;
  auto it = tuning.clips.find(name);
  if (it == tuning.clips.end()) {
    Engine::Log::Warning("Content: character.json has no clip '" + name + "'; the state holds the rest pose");
    // The clip has no keys but a non-zero length, so the controller still gets a usable state.
    clip->length = 1;
    return clip;
  }
  const ClipTuning& c = it->second;
  clip->length = c.length;
  clip->loop = c.loop;
  // The bare name serves as the whole path, so the first bone in the tuning must be the root.
  const std::string hipsPath = tuning.bones.empty() ? std::string() : tuning.bones.front().name;
  // Every key poses every bone, so that blends between states never fall back to a rest pose.
  for (const PoseKey& key : c.keys) {
    for (const BoneTuning& bone : tuning.bones) {
      auto r = key.rotations.find(bone.name);
      // A bone that the key leaves out is keyed at zero rotation, not skipped.
      const Engine::Vector3 euler = r == key.rotations.end() ? Engine::Vector3(0, 0, 0) : r->second;
      clip->AddRotationKey(BonePath(tuning, bone.name), key.time, Engine::Euler(euler));
    }
    if (key.hasHips && !hipsPath.empty()) clip->AddPositionKey(hipsPath, key.time, key.hips);
  }
  // A negative event time means that the clip has no take-off event.
  if (c.eventTime >= 0) clip->AddEvent(c.eventTime, Game::Scripts::Behaviours::PlayerAnimatorBehaviour::JUMP_EVENT);
  return clip;
}

std::shared_ptr<const Engine::AnimatorController> MakeAnimatorController(const CharacterTuning& tuning) {
  auto c = std::make_shared<Engine::AnimatorController>();
  c->name = "PlayerCharacter";
  c->AddParameter("Prepare", Engine::AnimatorParameterType::Trigger);
  c->AddParameter("FlipBackwards", Engine::AnimatorParameterType::Trigger);
  c->AddParameter("IsRotating", Engine::AnimatorParameterType::Bool);
  // Each state name is also the key of its clip in the tuning.
  for (const char* state : {STATE_IDLE, STATE_PREPARE, STATE_FLIP_BACKWARDS, STATE_ROTATING, STATE_LAYOUT})
    c->AddState(state, MakeClip(tuning, state));
  const TransitionTuning& t = tuning.transitions;
  // The first press sets both triggers in one frame: the crouch runs first, the jump follows it.
  c->AddTransition(STATE_IDLE, STATE_PREPARE).If("Prepare").Duration(t.idleToPrepare);
  c->AddTransition(STATE_PREPARE, STATE_FLIP_BACKWARDS).If("FlipBackwards").ExitTime(1.0f).Duration(t.prepareToFlip);
  // Leaving the jump only after its take-off event has fired.
  c->AddTransition(STATE_FLIP_BACKWARDS, STATE_ROTATING).If("IsRotating").ExitTime(t.flipToRotatingExit).Duration(t.flipToRotating);
  c->AddTransition(STATE_FLIP_BACKWARDS, STATE_LAYOUT).IfNot("IsRotating").ExitTime(t.flipToLayoutExit).Duration(t.flipToLayout);
  // From here IsRotating alone swaps the two states, with no exit time, and no transition leads
  // back to idle.
  c->AddTransition(STATE_ROTATING, STATE_LAYOUT).IfNot("IsRotating").Duration(t.rotatingToLayout);
  c->AddTransition(STATE_LAYOUT, STATE_ROTATING).If("IsRotating").Duration(t.layoutToRotating);
  return c;
}

std::shared_ptr<const Engine::AnimationClip> MakeBreakClip(const CharacterTuning& tuning) {
  const BreakTuning& b = tuning.breakable;
  auto clip = std::make_shared<Engine::AnimationClip>();
  clip->name = "BoneBreak";
  clip->length = b.length;
  for (const BreakKey& key : b.keys) {
    clip->AddRotationKey(BREAK_UPPER, key.time, Engine::Euler(key.bend * 0.5f, 0, 0));
    clip->AddRotationKey(BREAK_LOWER, key.time, Engine::Euler(-key.bend * 0.5f, 0, 0));
    clip->AddPositionKey(BREAK_UPPER, key.time, Engine::Vector3(0, key.gap * 0.5f, 0));
    clip->AddPositionKey(BREAK_LOWER, key.time, Engine::Vector3(0, -key.gap * 0.5f, 0));
  }
  return clip;
}

namespace {
struct PlayerAnimation {
  std::shared_ptr<const Engine::AnimatorController> controller;
  std::map<std::string, std::shared_ptr<const Engine::AnimationClip>> clips;
};
// Built on the first call, so later tuning changes do not reach it. The clips in the map are
// separate objects from the controller's, made from the same data.
const PlayerAnimation& Authored() {
  static const PlayerAnimation animation = [] {
    PlayerAnimation a;
    const CharacterTuning& tuning = CharacterTuning::Get();
    a.controller = MakeAnimatorController(tuning);
    for (const char* state : {STATE_IDLE, STATE_PREPARE, STATE_FLIP_BACKWARDS, STATE_ROTATING, STATE_LAYOUT})
      a.clips[state] = MakeClip(tuning, state);
    return a;
  }();
  return animation;
}
}  // namespace

std::shared_ptr<const Engine::AnimatorController> PlayerAnimatorController() { return Authored().controller; }

// Gives null for any name other than the five states.
std::shared_ptr<const Engine::AnimationClip> PlayerClip(const std::string& name) {
  auto it = Authored().clips.find(name);
  return it == Authored().clips.end() ? nullptr : it->second;
}

}  // namespace Content::Character
