// Builds the character's look under a parent: the rig of capsule bones with their joints, the
// meshes, the breakable bones with their break animations, the helmet socket, and the ragdoll,
// skeleton, mesh switch and helmet components that act on them. The player character wears it;
// the replay characters build the same look.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/character/CharacterTuning.h"
#include "content/world/PhysicsLayers.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/character/BipedalRagdollBehaviour.h"
#include "game/character/BreakableBoneBehaviour.h"
#include "game/character/HelmetAssigningController.h"
#include "game/character/IKControl.h"
#include "game/character/PlayerAnimatorBehaviour.h"
#include "game/character/SkeletonBehaviour.h"
#include "game/character/ToggleSkinnedMeshesByPartBehaviour.h"

namespace Engine {
class World;
}

namespace Content::Character {

inline constexpr const char* HELMET_ADDRESS_PREFIX = "Characters/Helmets/";
// "Characters/Helmets/3" for level 3.
std::string HelmetAddress(int level);

struct RigOptions {
  std::string name = "Visual";
  int boneLayer = Content::Layers::BONES;
  // The animator with the jump's controller, its wrapper and the IK component. A look driven by
  // a timeline (a replay) can go without.
  bool withAnimator = true;
};

// What BuildRig made; pointers for immediate wiring (keep handles, not these, beyond that).
struct CharacterRig {
  struct Breakable {
    Engine::SceneObject* bone = nullptr;
    ::Behaviours::BreakableBoneBehaviour* breakable = nullptr;
  };

  Engine::SceneObject* visual = nullptr;    // the look's root: hiding it hides the character
  Engine::SceneObject* armature = nullptr;  // the animated object; clip paths start below it
  Engine::SceneObject* hipsOriginal = nullptr;
  Engine::SceneObject* helmetSocket = nullptr;
  Game::Scripts::Behaviours::SkeletonBehaviour* skeleton = nullptr;
  Game::Scripts::Behaviours::BipedalRagdollBehaviour* ragdoll = nullptr;
  Game::Scripts::Behaviours::ToggleSkinnedMeshesByPartBehaviour* toggleParts = nullptr;
  Game::Scripts::Behaviours::HelmetAssigningController* helmetAssigner = nullptr;
  Engine::Animator* animator = nullptr;
  Game::Scripts::Behaviours::PlayerAnimatorBehaviour* playerAnimator = nullptr;
  Game::Scripts::Behaviours::IKControl* ik = nullptr;
  std::vector<Breakable> breakables;
  std::map<std::string, Engine::SceneObject*> bones;  // by bone name

  Engine::SceneObject* Bone(const std::string& name) const {
    auto it = bones.find(name);
    return it == bones.end() ? nullptr : it->second;
  }
};

// Bones are kinematic (animated) as built; the look faces the tuning's facingYaw.
CharacterRig BuildRig(Engine::World& world, Engine::Transform* parent, const RigOptions& options = {},
                      const CharacterTuning& tuning = CharacterTuning::Get());

}  // namespace Content::Character
