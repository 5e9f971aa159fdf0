// The character's animation clips and animator controller, built from the poses authored in
// character.json, and the break animation of a breakable bone. Shared read-only data.
#pragma once

#include <memory>
#include <string>

#include "content/character/CharacterTuning.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace Content::Character {

inline constexpr const char* STATE_IDLE = "Idle";
inline constexpr const char* STATE_PREPARE = "Prepare";
inline constexpr const char* STATE_FLIP_BACKWARDS = "FlipBackwards";
inline constexpr const char* STATE_ROTATING = "Rotating";
inline constexpr const char* STATE_LAYOUT = "Layout";  // the open body in the air while not spinning

// Children of a breakable bone's break node that its animation moves.
inline constexpr const char* BREAK_UPPER = "Upper";
inline constexpr const char* BREAK_LOWER = "Lower";

// A bone's path below the animated object ("Hips/Spine/Head"); empty for an unknown bone.
std::string BonePath(const CharacterTuning& tuning, const std::string& bone);

// One of the states' clips (Idle, Prepare, FlipBackwards, Rotating, Layout); an empty clip for an
// unknown name. FlipBackwards carries the take-off event.
std::shared_ptr<const Engine::AnimationClip> MakeClip(const CharacterTuning& tuning, const std::string& name);
std::shared_ptr<const Engine::AnimatorController> MakeAnimatorController(const CharacterTuning& tuning);
// The break animation of an x-ray bone: its two halves, hinged at the crack, bend and part as
// the authored keys say.
std::shared_ptr<const Engine::AnimationClip> MakeBreakClip(const CharacterTuning& tuning);

// The above for the authored tuning, built once per process.
std::shared_ptr<const Engine::AnimatorController> PlayerAnimatorController();
std::shared_ptr<const Engine::AnimationClip> PlayerClip(const std::string& name);

}  // namespace Content::Character
