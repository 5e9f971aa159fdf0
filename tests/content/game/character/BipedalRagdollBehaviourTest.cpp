// The authored rig as a ragdoll: switching bones from animated to limp, the body-part table, and
// a dropped ragdoll settling on the ground inside its joint limits.
#include <cmath>
#include <string>

#include "content/character/CharacterClips.h"
#include "content/character/CharacterRig.h"
#include "content/character/CharacterTuning.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/RagdollJoint.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Content::Character::CharacterRig;
using Engine::Vector3;
using Game::Scripts::Enums::HumanBodyPart;

// Drives the authored rig's ragdoll component directly, without the player around it. BuildAt
// makes a rig at a position, Bodies collects the rigid body of each rig bone, and Pose writes a
// sampled clip onto the bones without an animator. The tests switch bodies between kinematic and
// limp, as a whole or by part, and then read velocities, part lookups, joint angles or positions.
// The order matters in the drop test: the joints take the rest pose first, then comes the pose,
// then the switch to limp, then the launch velocities.
class Ragdoll : public CharacterTest::CharacterFixture {
 protected:
  CharacterRig BuildAt(Vector3 position, bool animated = false) {
    Engine::SceneObject& root = World().CreateObject("Character");
    root.GetTransform().SetPosition(position);
    Content::Character::RigOptions options;
    options.withAnimator = animated;
    return Content::Character::BuildRig(World(), &root.GetTransform(), options);
  }
  // Keeps the order of rigBones, so front() is the body of the first rig bone. The pointers stay
  // owned by the bones.
  static std::vector<Engine::RigidBody*> Bodies(const CharacterRig& rig) {
    std::vector<Engine::RigidBody*> out;
    for (const auto& bone : rig.skeleton->rigBones) out.push_back(bone->GetComponent<Engine::RigidBody>());
    return out;
  }
  // Poses the rig as a clip does at `time`.
  static void Pose(const CharacterRig& rig, const std::string& clipName, float time) {
    std::vector<Engine::BonePose> poses;
    Content::Character::PlayerClip(clipName)->Sample(time, poses);
    // Pose paths are resolved below the armature. A missing path fails and leaves Pose only; the
    // calling test goes on.
    for (const Engine::BonePose& pose : poses) {
      Engine::Transform* bone = rig.armature->GetTransform().Find(pose.path);
      ASSERT_NE(bone, nullptr) << pose.path;
      // Channels the clip has no keys for keep the value they had.
      if (pose.hasRotation) bone->SetLocalRotation(pose.rotation);
      if (pose.hasPosition) bone->SetLocalPosition(pose.position);
    }
  }
};

TEST_F(Ragdoll, SwitchingOnAMovingAnimatedBodyLeavesEveryBoneAtRest) {
  const CharacterRig rig = BuildAt({0, 10, 0});
  Engine::Transform& root = *rig.visual->GetTransform().Parent();
  for (int i = 0; i < 6; ++i) {
    // Moves the root by hand six times, turning it by 0, 5 and so on up to 25 degrees, so that the
    // kinematic bodies gain speed from being carried along.
    root.SetPosition(root.Position() + Vector3(0, 0.3f, 0.1f));
    root.SetRotation(Engine::Euler(0, 0, 5.0f * i));
    RunFrames(2);
  }
  // Without this precondition the zero velocities checked below would prove nothing, as the bodies
  // might never have moved.
  ASSERT_GT(glm::length(Bodies(rig).front()->LinearVelocity()), 1.0f) << "the kinematic bones moved with the root";
  rig.ragdoll->Toggle(true);
  for (Engine::RigidBody* body : Bodies(rig)) {
    EXPECT_FALSE(body->IsKinematic()) << body->Owner().Name();
    // Exact equality is meant: switching on clears the velocities, it does not merely damp them.
    EXPECT_EQ(body->LinearVelocity(), Vector3(0, 0, 0)) << body->Owner().Name();
    EXPECT_EQ(body->AngularVelocity(), Vector3(0, 0, 0)) << body->Owner().Name();
  }
  rig.ragdoll->Toggle(false);
  for (Engine::RigidBody* body : Bodies(rig)) EXPECT_TRUE(body->IsKinematic()) << body->Owner().Name();
}

TEST_F(Ragdoll, BodyPartTableMapsRootsBodiesAndBones) {
  const CharacterRig rig = BuildAt({0, 10, 0});
  struct Case {
    HumanBodyPart part;
    const char* root;
  };
  // The fore parts are parts of their own in this table, so an upper arm and its forearm answer
  // differently.
  const Case cases[] = {{HumanBodyPart::Torso, "Hips"},           {HumanBodyPart::Neck, "Head"},
                        {HumanBodyPart::LeftArm, "LeftUpperArm"}, {HumanBodyPart::RightArm, "RightUpperArm"},
                        {HumanBodyPart::LeftLeg, "LeftThigh"},    {HumanBodyPart::RightLeg, "RightThigh"},
                        {HumanBodyPart::LeftForeArm, "LeftForeArm"}, {HumanBodyPart::RightForeArm, "RightForeArm"},
                        {HumanBodyPart::LeftForeLeg, "LeftShin"},    {HumanBodyPart::RightForeLeg, "RightShin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    Engine::Transform* root = rig.ragdoll->GetRootBone(c.part);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Owner().Name(), c.root);
    EXPECT_EQ(rig.ragdoll->BoneToBodyPart(&root->Owner()), c.part);
    // Only the part's bodies switch.
    rig.ragdoll->TogglePart(c.part, true);
    // Compares two truths, so a body must be limp exactly when its bone belongs to the part. For
    // LeftArm the upper arm switches, while LeftForeArm stays kinematic because it maps to its own
    // part.
    for (Engine::RigidBody* body : Bodies(rig))
      EXPECT_EQ(!body->IsKinematic(), rig.ragdoll->BoneToBodyPart(&body->Owner()) == c.part) << body->Owner().Name();
    // Puts the bodies back to kinematic, since the next case expects only its own part to be limp.
    rig.ragdoll->TogglePart(c.part, false);
  }
  EXPECT_EQ(rig.ragdoll->GetRootBone(HumanBodyPart::Invalid), nullptr);
  // A value outside the table must yield null, just like Invalid.
  EXPECT_EQ(rig.ragdoll->GetRootBone(static_cast<HumanBodyPart>(42)), nullptr);
  // The armature and the helmet socket belong to the rig but are not bones of a body part.
  EXPECT_EQ(rig.ragdoll->BoneToBodyPart(rig.armature), HumanBodyPart::Invalid);
  EXPECT_EQ(rig.ragdoll->BoneToBodyPart(rig.helmetSocket), HumanBodyPart::Invalid);
  EXPECT_EQ(rig.ragdoll->BoneToBodyPart(nullptr), HumanBodyPart::Invalid);
}

// Each joint's angles against its limits, with the give of the solver under a body's weight.
void ExpectWithinLimits(const CharacterRig& rig, float tolerance) {
  for (const auto& bone : rig.skeleton->rigBones) {
    const auto* joint = bone->GetComponent<Engine::RagdollJoint>();
    // A bone without a joint has no limits to check.
    if (!joint) continue;
    SCOPED_TRACE(bone->Name());
    const Engine::JointAngles a = joint->CurrentAngles();
    EXPECT_GE(a.twist, joint->LowTwistLimit() - tolerance);
    EXPECT_LE(a.twist, joint->HighTwistLimit() + tolerance);
    // A swing limit holds in both directions, hence the absolute value; twist has separate low and
    // high ends.
    EXPECT_LE(std::fabs(a.swing1), joint->Swing1Limit() + tolerance);
    EXPECT_LE(std::fabs(a.swing2), joint->Swing2Limit() + tolerance);
  }
}

// Falls as the game's crashes end: the ragdoll goes limp from an animated pose at rest (every
// contact stills the bones), a few metres above the ground, moving and turning at most as a
// limp body does between two obstacles.
TEST_F(Ragdoll, DroppedRagdollComesToRestOnTheGroundWithinItsJointLimits) {
  struct Case {
    const char* name;
    const char* clip;  // the animated pose it goes limp from
    float time;
    Vector3 velocity;
    Vector3 spin;
  };
  const Case cases[] = {
      {"standing", "Idle", 0, {0, 0, 0}, {0, 0, 0}},
      {"tucked and turning", "Rotating", 0, {0, -3, 1}, {6, 0, 0}},
      {"arms up, thrown sideways", "FlipBackwards", 0.1f, {3, -4, 0}, {0, 2, 4}},
      {"spread out, falling fast", "Layout", 0, {0, -6, 0}, {2, 0, 0}},
  };
  const auto& tuning = Content::Character::CharacterTuning::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarts the fixture by hand, as GoogleTest calls SetUp only once per test and each case
    // needs an empty world.
    TearDown();
    SetUp();
    AddSlab("Ground", 0, "Ground", Content::Layers::GROUND);
    const CharacterRig rig = BuildAt({0, 2.5f, 0});
    RunFrames(2);  // the joints take the rig's rest pose
    ExpectWithinLimits(rig, 0.5f);
    // No animator was built into this rig, so the pose stays as written until the bodies go limp.
    Pose(rig, c.clip, c.time);
    RunFrames(1);
    ExpectWithinLimits(rig, 0.5f);  // every authored pose lies inside the limits
    rig.ragdoll->Toggle(true);
    // Frees the bones from the character root, so that the whole skeleton falls by itself.
    rig.skeleton->Hips().SetParent(nullptr, true);
    for (Engine::RigidBody* body : Bodies(rig)) {
      // Must come after Toggle(true), which sets the velocities to zero and would wipe the launch.
      body->SetLinearVelocity(c.velocity);
      body->SetAngularVelocity(c.spin);
    }
    // Eight seconds at 60 frames a second, which is 480 frames to fall and settle.
    RunFrames(8 * 60);
    for (Engine::RigidBody* body : Bodies(rig)) {
      SCOPED_TRACE(body->Owner().Name());
      EXPECT_LT(glm::length(body->LinearVelocity()), 0.1f) << "at rest";
      // The slab's top lies at height 0, so the lowest point of the capsule is also its clearance
      // above the ground.
      const Engine::Bounds b = body->Owner().GetComponent<Engine::CapsuleCollider>()->Bounds();
      EXPECT_GT(b.Min().y, -0.05f) << "on the ground, not through it";
      EXPECT_LT(b.Min().y, 0.7f) << "lying down";
      // Held together: each bone's pivot is still where its parent bone holds it.
      if (const auto* bone = tuning.Bone(body->Owner().Name()); bone && bone->hasJoint) {
        EXPECT_LT(glm::distance(body->GetTransform().LocalPosition(), bone->position), 0.03f);
      }
    }
    // Far wider than the 0.5 allowed for poses, because contacts and weight press on the joints: a
    // swing limit of 40 passes up to 52 here.
    ExpectWithinLimits(rig, 12.0f);
  }
}

TEST_F(Ragdoll, CollectPutsDetachedHipsBackInTheirHomePose) {
  const CharacterRig rig = BuildAt({3, 10, 0});
  rig.ragdoll->Toggle(true);
  Engine::Transform& hips = rig.skeleton->Hips();
  hips.SetParent(nullptr, true);
  const float start = hips.Position().y;
  RunFrames(30);
  // Half a second of free fall at earth gravity covers about 1.2 units, enough to show that the
  // hips really left home before Collect runs.
  ASSERT_LT(hips.Position().y, start - 1.0f) << "fell";
  rig.ragdoll->Collect();
  // hipsOriginal marks the home: Collect must restore its parent as well as its local pose.
  EXPECT_EQ(hips.Parent(), rig.hipsOriginal->GetTransform().Parent());
  EXPECT_EQ(hips.LocalPosition(), rig.hipsOriginal->GetTransform().LocalPosition());
  // Compared as an angle and not by components, since a quaternion and its negative describe the
  // same turn.
  EXPECT_NEAR(Engine::AngleBetween(hips.LocalRotation(), rig.hipsOriginal->GetTransform().LocalRotation()), 0, 1e-3f);
}

}  // namespace
