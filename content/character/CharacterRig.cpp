// The sections are built in one fixed order, bones first: the later ones look bones up by name,
// and the order objects are created in is part of what a seeded run reproduces.
#include "content/character/CharacterRig.h"

#include "content/character/CharacterClips.h"
#include "content/character/CharacterMesh.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/character/BoneHitDetectorBehaviour.h"

namespace Content::Character {

using Game::Scripts::Enums::HumanBodyPart;
namespace B = Game::Scripts::Behaviours;

// Turns the bone, mesh and helmet lists of a CharacterTuning into scene objects with components,
// and hands back pointers to them in a CharacterRig. BuildRig runs the sections in turn: AddBones
// fills rig.bones, and the sections after it find their objects there by name. Bodies and meshes
// that only the build needs travel in two local maps, to the ragdoll and to the part toggles.
// AddSkeleton has to come before AddRagdoll, which takes hipsOriginal from the rig. The mesh,
// breakable and socket sections skip a name that matches no bone, but a parent that is not built
// yet makes the map lookup throw.
std::string HelmetAddress(int level) { return HELMET_ADDRESS_PREFIX + std::to_string(level); }

namespace {

Engine::SceneObject& AddMesh(Engine::World& world, Engine::Transform& parent, const MeshTuning& m, const std::string& name) {
  Engine::SceneObject& object = world.CreateObject(name, &parent);
  object.GetTransform().SetLocalPosition(m.position);
  object.GetTransform().SetLocalRotation(Engine::Euler(m.rotation));
  AddMeshRenderer(object, m);
  return object;
}

// Turns local +y onto the capsule's axis.
Engine::Quaternion AlongCapsule(Engine::CapsuleDirection direction) {
  // The x-ray halves are modelled along y, so their common node is turned and the meshes need no
  // case per axis. Which end of the axis +y lands on does not change the unbroken shape, as the
  // two halves mirror each other.
  switch (direction) {
    case Engine::CapsuleDirection::X: return Engine::Euler(0, 0, 90);
    case Engine::CapsuleDirection::Z: return Engine::Euler(90, 0, 0);
    case Engine::CapsuleDirection::Y: break;
  }
  return Engine::IdentityRotation();
}

// The x-ray bone of the close-up, in two halves hinged at the crack, and its timeline.
::Behaviours::BreakableBoneBehaviour& AddBreakable(Engine::World& world, Engine::SceneObject& bone, const BoneTuning& b,
                                                    const CharacterTuning& tuning,
                                                    const std::shared_ptr<const Engine::AnimationClip>& clip) {
  const BreakTuning& t = tuning.breakable;
  Engine::SceneObject& node = world.CreateObject(bone.Name() + "Break", &bone.GetTransform());
  node.GetTransform().SetLocalPosition(b.centre);
  node.GetTransform().SetLocalRotation(AlongCapsule(b.direction));
  // Works out to (height - radius) / 2, the length of one half. With height 0.3 and radius 0.05
  // that is 0.1 + 0.025 = 0.125, so the whole x-ray bone is 0.25 long and stays inside the 0.3
  // capsule. A capsule no taller than its radius would give zero or less, hence the floor of 0.01.
  const float half = std::max(0.01f, (b.height - 2 * b.radius) * 0.5f + b.radius * 0.5f);
  const float radius = b.radius * t.radiusShare;
  for (int side = 0; side < 2; ++side) {
    // The pivot stays at the node's origin and only its mesh is shifted, by half its own length.
    // With a half of 0.125 the meshes sit at +0.0625 and -0.0625 and meet at the crack, so turning
    // a pivot bends the bone there and not about the middle of a half.
    Engine::SceneObject& pivot = world.CreateObject(side == 0 ? BREAK_UPPER : BREAK_LOWER, &node.GetTransform());
    MeshTuning m;
    m.shape = Engine::MeshShape::Capsule;
    m.size = Engine::Vector3(radius, half, 0);
    m.position = Engine::Vector3(0, (side == 0 ? 0.5f : -0.5f) * half, 0);
    m.colour = t.boneColour;
    AddMesh(world, pivot.GetTransform(), m, pivot.Name() + "Mesh");
  }
  MeshTuning crack;
  crack.shape = Engine::MeshShape::Sphere;
  crack.size = Engine::Vector3(t.crackRadius, 0, 0);
  crack.colour = t.crackColour;
  AddMesh(world, node.GetTransform(), crack, "Crack");

  auto& director = node.AddComponent<Engine::TimelinePlayer>();
  // The clip is shared by all the breakable bones of this rig, so it must not be altered for one
  // of them. What differs per bone, the position, size and axis, lives in the node and its meshes.
  director.clip = clip;
  director.wrapMode = Engine::TimelineWrapMode::Hold;
  director.updateMode = Engine::TimelineUpdateMode::Manual;
  auto& breakable = node.AddComponent<::Behaviours::BreakableBoneBehaviour>();
  breakable.customTimeScale = t.customTimeScale;
  breakable.director = Engine::Handle<Engine::TimelinePlayer>(&director);
  return breakable;
}

using Bodies = std::map<std::string, Engine::RigidBody*>;
using MeshesOfBone = std::map<std::string, std::vector<Engine::SceneObject*>>;

// Bones, parents first: each a capsule body held to its parent by a ragdoll joint.
Bodies AddBones(Engine::World& world, Engine::SceneObject& armature, const RigOptions& options,
                const CharacterTuning& tuning, CharacterRig& rig) {
  Bodies bodies;
  for (const BoneTuning& b : tuning.bones) {
    // at() throws for a parent that has not been built, so the list must hold parents before
    // children. ReadBones guarantees this for a tuning read from JSON; a tuning filled by hand has
    // to keep the same order.
    Engine::Transform* boneParent = b.parent.empty() ? &armature.GetTransform() : &rig.bones.at(b.parent)->GetTransform();
    Engine::SceneObject& bone = world.CreateObject(b.name, boneParent);
    bone.SetLayer(options.boneLayer);
    bone.GetTransform().SetLocalPosition(b.position);
    // Stored at once, because the next bone in the list may already name this one as its parent.
    // Names must be unique: a second bone of the same name would take over the entry here and in
    // bodies.
    rig.bones[b.name] = &bone;

    auto& body = bone.AddComponent<Engine::RigidBody>();
    body.SetKinematic(true);
    body.SetMass(b.mass);
    body.SetDamping(tuning.boneLinearDamping, tuning.boneAngularDamping);
    body.SetSleepThresholds(tuning.boneSleepLinear, tuning.boneSleepAngular);
    bodies[b.name] = &body;

    auto& capsule = bone.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(b.radius);
    capsule.SetHeight(b.height);
    capsule.SetDirection(b.direction);
    capsule.SetCenter(b.centre);
    capsule.SetFriction(tuning.boneFriction);
    capsule.SetBounciness(tuning.boneBounciness);
    bone.AddComponent<B::BoneHitDetectorBehaviour>();

    // A bone without a parent has no body to be held to, so it gets no joint even when the tuning
    // gives it one.
    if (b.hasJoint && !b.parent.empty()) {
      auto& joint = bone.AddComponent<Engine::RagdollJoint>();
      joint.SetConnectedBody(bodies.at(b.parent));
      // The joint sits at the bone's own origin, not at the capsule's centre, so the bone swings
      // about the point where it is attached to its parent.
      joint.SetAnchor(Engine::Vector3(0, 0, 0));
      joint.SetAxis(b.joint.axis);
      joint.SetSwingAxis(b.joint.swingAxis);
      joint.SetTwistLimits(b.joint.lowTwist, b.joint.highTwist);
      joint.SetSwingLimits(b.joint.swing1, b.joint.swing2);
    }
  }
  return bodies;
}

// Hangs each mesh on its bone and also files it under the bone's name, which is how AddPartToggles
// later finds the meshes of a body part. A mesh whose bone is not in the rig is left out. One
// without a name is called after its bone, such as "HeadMesh" on "Head".
MeshesOfBone AddBoneMeshes(Engine::World& world, const CharacterTuning& tuning, const CharacterRig& rig) {
  MeshesOfBone meshesOfBone;
  for (const MeshTuning& m : tuning.meshes) {
    Engine::SceneObject* bone = rig.Bone(m.bone);
    if (!bone) continue;
    meshesOfBone[m.bone].push_back(&AddMesh(world, bone->GetTransform(), m, m.name.empty() ? m.bone + "Mesh" : m.name));
  }
  return meshesOfBone;
}

// Where the hips live between falls, and the skeleton over every bone.
void AddSkeleton(Engine::World& world, Engine::SceneObject& armature, Engine::SceneObject& hips,
                 const CharacterTuning& tuning, CharacterRig& rig) {
  Engine::SceneObject& hipsOriginal = world.CreateObject("HipsOriginal", &armature.GetTransform());
  // Local values can be copied as they are because both objects are children of the armature. The
  // hips are the first bone in the list, and ReadBones only lets a bone without a parent come
  // first.
  hipsOriginal.GetTransform().SetLocalPosition(hips.GetTransform().LocalPosition());
  hipsOriginal.GetTransform().SetLocalRotation(hips.GetTransform().LocalRotation());
  rig.hipsOriginal = &hipsOriginal;

  auto& skeleton = armature.AddComponent<B::SkeletonBehaviour>();
  skeleton.hips = Engine::Handle<Engine::SceneObject>(&hips);
  for (const BoneTuning& b : tuning.bones) skeleton.rigBones.emplace_back(rig.bones.at(b.name));
  rig.skeleton = &skeleton;
}

// The ragdoll switch: each part's bodies, its root bone (its first bone) and the bone map.
void AddRagdoll(Engine::SceneObject& armature, const Bodies& bodies, const CharacterTuning& tuning, CharacterRig& rig) {
  auto& ragdoll = armature.AddComponent<B::BipedalRagdollBehaviour>();
  ragdoll.hipsOriginal = Engine::Handle<Engine::SceneObject>(rig.hipsOriginal);
  // Both lookups return references into the ragdoll component, so the loop below fills its fields
  // directly. Parts without a case of their own count as the core, whose root is the hips.
  auto bodiesOf = [&](HumanBodyPart part) -> B::BipedalRagdollBehaviour::BoneBodies& {
    switch (part) {
      case HumanBodyPart::Neck: return ragdoll.headBones;
      case HumanBodyPart::LeftArm: return ragdoll.leftShoulderBones;
      case HumanBodyPart::RightArm: return ragdoll.rightShoulderBones;
      case HumanBodyPart::LeftLeg: return ragdoll.leftHipBones;
      case HumanBodyPart::RightLeg: return ragdoll.rightHipBones;
      case HumanBodyPart::LeftForeArm: return ragdoll.leftForeArmBones;
      case HumanBodyPart::RightForeArm: return ragdoll.rightForeArmBones;
      case HumanBodyPart::LeftForeLeg: return ragdoll.leftForeLegBones;
      case HumanBodyPart::RightForeLeg: return ragdoll.rightForeLegBones;
      default: return ragdoll.coreBones;
    }
  };
  auto rootOf = [&](HumanBodyPart part) -> Engine::Handle<Engine::SceneObject>& {
    switch (part) {
      case HumanBodyPart::Neck: return ragdoll.head;
      case HumanBodyPart::LeftArm: return ragdoll.leftShoulder;
      case HumanBodyPart::RightArm: return ragdoll.rightShoulder;
      case HumanBodyPart::LeftLeg: return ragdoll.leftHip;
      case HumanBodyPart::RightLeg: return ragdoll.rightHip;
      case HumanBodyPart::LeftForeArm: return ragdoll.leftForeArm;
      case HumanBodyPart::RightForeArm: return ragdoll.rightForeArm;
      case HumanBodyPart::LeftForeLeg: return ragdoll.leftForeLeg;
      case HumanBodyPart::RightForeLeg: return ragdoll.rightForeLeg;
      default: return ragdoll.hips;
    }
  };
  for (const BoneTuning& b : tuning.bones) {
    // A bone with no body part stays out of the ragdoll's lists and its bone map, though it still
    // has a body and is part of the skeleton.
    if (b.part == HumanBodyPart::Invalid) continue;
    Engine::SceneObject* bone = rig.bones.at(b.name);
    bodiesOf(b.part).emplace_back(bodies.at(b.name));
    // Only the first bone of a part finds the handle empty. As parents are listed first, a part
    // made of one chain of bones gets the top of that chain as its root.
    if (!rootOf(b.part)) rootOf(b.part) = Engine::Handle<Engine::SceneObject>(bone);
    ragdoll.bonesToPartMap.push_back({Engine::Handle<Engine::SceneObject>(bone), b.part});
  }
  rig.ragdoll = &ragdoll;
}

// The meshes each part shows and hides.
void AddPartToggles(Engine::SceneObject& armature, MeshesOfBone& meshesOfBone, const CharacterTuning& tuning,
                    CharacterRig& rig) {
  auto& toggle = armature.AddComponent<B::ToggleSkinnedMeshesByPartBehaviour>();
  for (const auto& [part, boneNames] : tuning.partBones) {
    auto& entry = toggle.parts[part];
    // The lookup with [] adds an empty entry for a bone without meshes, so such a name simply
    // contributes nothing. This is also why the map is passed as non-const.
    for (const std::string& name : boneNames)
      for (Engine::SceneObject* mesh : meshesOfBone[name]) entry.objs.emplace_back(mesh);
  }
  rig.toggleParts = &toggle;
}

void AddBreakables(Engine::World& world, const CharacterTuning& tuning, CharacterRig& rig) {
  const auto breakClip = MakeBreakClip(tuning);
  for (const std::string& name : tuning.breakable.bones) {
    const BoneTuning* b = tuning.Bone(name);
    Engine::SceneObject* bone = rig.Bone(name);
    // The tuning supplies the capsule's measurements and the rig the object to attach to; without
    // both there is nothing to build, and the name is passed over.
    if (!b || !bone) continue;
    rig.breakables.push_back({bone, &AddBreakable(world, *bone, *b, tuning, breakClip)});
  }
}

// The helmet socket on the head, and what is worn there.
void AddHelmets(Engine::World& world, Engine::SceneObject& visual, const CharacterTuning& tuning, CharacterRig& rig) {
  // Without the socket bone no socket is made and rig.helmetSocket stays null. The controller is
  // still added, with a helmetParent made from that null pointer.
  if (Engine::SceneObject* head = rig.Bone(tuning.helmetSocketBone)) {
    Engine::SceneObject& socket = world.CreateObject("HelmetSocket", &head->GetTransform());
    socket.GetTransform().SetLocalPosition(tuning.helmetSocketPosition);
    rig.helmetSocket = &socket;
  }
  auto& helmets = visual.AddComponent<B::HelmetAssigningController>();
  helmets.helmetParent = Engine::Handle<Engine::SceneObject>(rig.helmetSocket);
  helmets.popSeconds = tuning.helmetPopSeconds;
  // Only the address is stored, such as "Characters/Helmets/3" for level 3; no helmet is built
  // here. A level listed twice ends up as one entry.
  for (const HelmetTuning& h : tuning.helmets) helmets.Helmets[h.level] = Engine::AssetReference{HelmetAddress(h.level)};
  rig.helmetAssigner = &helmets;
}

void AddAnimator(Engine::SceneObject& armature, const CharacterTuning& tuning, CharacterRig& rig) {
  auto& animator = armature.AddComponent<Engine::Animator>();
  animator.applyRootMotion = true;
  // The test compares addresses, not values. Only the shared tuning gets
  // PlayerAnimatorController(); a copy with equal numbers still gets a controller made from its
  // own clips and transitions.
  animator.SetController(&tuning == &CharacterTuning::Get() ? PlayerAnimatorController() : MakeAnimatorController(tuning));
  auto& wrapper = armature.AddComponent<B::PlayerAnimatorBehaviour>();
  wrapper.playerAnimator = Engine::Handle<Engine::Animator>(&animator);
  rig.animator = &animator;
  rig.playerAnimator = &wrapper;
  rig.ik = &armature.AddComponent<B::IKControl>();
}

}  // namespace

CharacterRig BuildRig(Engine::World& world, Engine::Transform* parent, const RigOptions& options,
                      const CharacterTuning& tuning) {
  CharacterRig rig;
  world.Build([&] {
    Engine::SceneObject& visual = world.CreateObject(options.name, parent);
    visual.GetTransform().SetLocalRotation(Engine::Euler(0, tuning.facingYaw, 0));
    Engine::SceneObject& armature = world.CreateObject("Armature", &visual.GetTransform());
    rig.visual = &visual;
    rig.armature = &armature;

    const Bodies bodies = AddBones(world, armature, options, tuning, rig);
    MeshesOfBone meshesOfBone = AddBoneMeshes(world, tuning, rig);
    // Leaves the lambda only, so the caller still gets a rig, with visual and armature set and the
    // other pointers null. front() below would be undefined on an empty list.
    if (tuning.bones.empty()) return;
    AddSkeleton(world, armature, *rig.bones.at(tuning.bones.front().name), tuning, rig);
    AddRagdoll(armature, bodies, tuning, rig);
    AddPartToggles(armature, meshesOfBone, tuning, rig);
    AddBreakables(world, tuning, rig);
    AddHelmets(world, visual, tuning, rig);
    // When this is skipped, rig.animator, rig.playerAnimator and rig.ik stay null, so code that
    // builds a rig without an animator must not use them.
    if (options.withAnimator) AddAnimator(armature, tuning, rig);
  });
  return rig;
}

}  // namespace Content::Character
