// The player character's tuning and look as authored in content/data/character.json: the root
// body, the launch and the spin, the rig's bones with their colliders and joints, meshes,
// breakable bones, animation poses and the six helmets. Missing numbers fall back (logged once).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/graphics/MeshShape.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/character/HumanBodyPart.h"

namespace Content::Character {

struct JointTuning {
  Engine::Vector3 axis{1, 0, 0};
  Engine::Vector3 swingAxis{0, 1, 0};
  float lowTwist = -20, highTwist = 20;
  float swing1 = 20, swing2 = 20;
};

struct BoneTuning {
  std::string name;
  std::string parent;  // empty for the hips
  Engine::Vector3 position{0, 0, 0};
  Game::Scripts::Enums::HumanBodyPart part = Game::Scripts::Enums::HumanBodyPart::Invalid;
  float mass = 1;
  float radius = 0.05f, height = 0.3f;
  Engine::CapsuleDirection direction = Engine::CapsuleDirection::Y;
  Engine::Vector3 centre{0, 0, 0};
  bool hasJoint = false;
  JointTuning joint;
};

struct MeshTuning {
  std::string bone;  // the bone it hangs on (empty for a helmet's part)
  std::string name;
  // Box: edge lengths. Sphere: radius in x. Capsule: radius in x, whole length in y (along y).
  Engine::MeshShape shape = Engine::MeshShape::Box;
  Engine::Vector3 size{0.1f, 0.1f, 0.1f};
  Engine::Vector3 position{0, 0, 0};
  Engine::Vector3 rotation{0, 0, 0};  // Euler degrees
  Engine::Color colour{1, 1, 1, 1};
  float shininess = 0.25f;
};

struct PoseKey {
  float time = 0;
  bool hasHips = false;
  Engine::Vector3 hips{0, 0, 0};
  std::map<std::string, Engine::Vector3> rotations;  // bone name -> Euler degrees
};

struct ClipTuning {
  float length = 1;
  bool loop = false;
  float eventTime = -1;  // the take-off event, when the clip has one
  std::vector<PoseKey> keys;
};

struct BreakKey {
  float time = 0;
  float bend = 0;  // degrees between the two halves
  float gap = 0;   // metres opened between them
};

struct BreakTuning {
  std::vector<std::string> bones;
  float customTimeScale = 1.0f;
  float length = 1.2f;
  std::vector<BreakKey> keys;
  float radiusShare = 0.45f;
  float crackRadius = 0.03f;
  Engine::Color boneColour{0.96f, 0.94f, 0.87f, 1};
  Engine::Color crackColour{1, 0.29f, 0.24f, 1};
};

struct TransitionTuning {
  float idleToPrepare = 0.05f, prepareToFlip = 0.04f, flipToRotating = 0.12f, flipToRotatingExit = 0.5f,
        flipToLayoutExit = 0.9f, flipToLayout = 0.2f, rotatingToLayout = 0.2f, layoutToRotating = 0.12f;
};

struct HelmetTuning {
  int level = 0;
  std::string name;
  std::vector<MeshTuning> parts;
};

struct CharacterTuning {
  // Root body.
  float rootMass = 70;
  float rootLinearDamping = 0, rootAngularDamping = 0;
  Engine::Vector3 rotationPoint{0, 1.05f, 0};
  float facingYaw = 180;
  // Launch and spin.
  float startingVelocity = 10, nearCrashDistance = 6;
  float spinAcceleration = 4, spinUpRate = 12, spinDownRate = 8;
  // Bones.
  float boneLinearDamping = 0.05f, boneAngularDamping = 0.85f;
  float boneSleepLinear = 1.6f, boneSleepAngular = 2.5f;
  float boneFriction = 0.7f, boneBounciness = 0.05f;
  std::vector<BoneTuning> bones;  // parents first
  // Look.
  std::vector<MeshTuning> meshes;
  // Opacity of the body drawn through what hides it (his own colours); 0: no silhouette.
  float silhouette = 0.85f;
  std::map<Game::Scripts::Enums::HumanBodyPart, std::vector<std::string>> partBones;
  std::string helmetSocketBone = "Head";
  Engine::Vector3 helmetSocketPosition{0, 0.14f, 0};
  float helmetPopSeconds = 0;
  BreakTuning breakable;
  // Animation.
  float jumpSpeed = 0.5f;
  TransitionTuning transitions;
  std::map<std::string, ClipTuning> clips;
  std::vector<HelmetTuning> helmets;

  const BoneTuning* Bone(const std::string& name) const;

  // From content/data/character.json (read once per process).
  static const CharacterTuning& Get();
  // From a parsed document (tests vary the tuning this way).
  static CharacterTuning FromJson(const nlohmann::json& root, const std::string& source);
};

}  // namespace Content::Character
