// A physical rig following an animated one part by part.
#include "content/character/CharacterRig.h"
#include "game/character/AnimatedRagdollBehaviour.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Content::Character::CharacterRig;
using Game::Scripts::Behaviours::AnimatedRagdollBehaviour;
using Game::Scripts::Enums::HumanBodyPart;

// Builds two copies of one rig, the second without an animator, and wires a follower component
// that copies the first onto the second. The follower is not ready when SetUp ends, because its
// part tables take physics steps to build, so a test that needs them runs frames until the Ready
// subscription raises `ready`. The tests then turn a part limp and compare three results: the bone
// ids still copied, the kinematic flags of the bodies, and the local rotations of the two rigs.
class AnimatedRagdoll : public CharacterTest::CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    Engine::SceneObject& a = World().CreateObject("Animated");
    Engine::SceneObject& b = World().CreateObject("Physical");
    b.GetTransform().SetPosition({5, 0, 0});
    source = Content::Character::BuildRig(World(), &a.GetTransform());
    Content::Character::RigOptions options;
    // The fixture switches off contacts of this layer with itself and with BONES.
    options.boneLayer = Content::Layers::REPLAY_BONES;
    // With no animator of its own, the target shows only what the follower or the physics gives
    // it.
    options.withAnimator = false;
    target = Content::Character::BuildRig(World(), &b.GetTransform(), options);
    // Authored as a template is: the fields are set before it is enabled.
    World().Build([&] {
      follower = &b.AddComponent<AnimatedRagdollBehaviour>();
      follower->source = Engine::Handle<Game::Scripts::Behaviours::SkeletonBehaviour>(source.skeleton);
      follower->target = Engine::Handle<Game::Scripts::Behaviours::SkeletonBehaviour>(target.skeleton);
      follower->ragdoll = Engine::Handle<Game::Scripts::Behaviours::BipedalRagdollBehaviour>(target.ragdoll);
    });
    // Counts instead of setting a flag, so that a second announcement would be noticed.
    follower->Ready.Subscribe([this] { ++ready; });
  }
  // Turns a bone name into its index in the target skeleton, the form in which AnimatedBoneIds
  // lists bones.
  int Index(const std::string& bone) { return target.skeleton->IndexOf(target.Bone(bone)->GetTransform()); }
  // Compares local rotations, so neither the distance between the two rigs nor the turn of a
  // parent bone affects the answer.
  bool Follows(const std::string& bone) {
    return Engine::AngleBetween(target.Bone(bone)->GetTransform().LocalRotation(),
                                source.Bone(bone)->GetTransform().LocalRotation()) < 1e-3f;
  }

  CharacterRig source, target;
  AnimatedRagdollBehaviour* follower = nullptr;
  int ready = 0;
};

TEST_F(AnimatedRagdoll, BuildsItsPartTablesOverPhysicsStepsThenIsReady) {
  ASSERT_TRUE(RunUntil([&] { return ready > 0; }, 30));
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(follower->IsReady());
  // The torso's walk reaches the limbs too, but each keeps its own part.
  EXPECT_EQ(follower->BoneToBodyPart(target.Bone("Hips")->GetTransform()), HumanBodyPart::Torso);
  // The forearm belongs to the whole arm here, whereas BipedalRagdollBehaviour's own table gives
  // it a separate LeftForeArm part.
  EXPECT_EQ(follower->BoneToBodyPart(target.Bone("LeftForeArm")->GetTransform()), HumanBodyPart::LeftArm);
  EXPECT_EQ(follower->BoneToBodyPart(target.Bone("RightShin")->GetTransform()), HumanBodyPart::RightLeg);
  EXPECT_EQ(follower->BoneToBodyPart(target.Bone("Head")->GetTransform()), HumanBodyPart::Neck);
  // The lookup goes by transform and not by name: the source's head has the same name but is no
  // bone of the target.
  EXPECT_EQ(follower->BoneToBodyPart(source.Bone("Head")->GetTransform()), HumanBodyPart::Invalid);
}

TEST_F(AnimatedRagdoll, RagdollOfAnArmStopsCopyingOnlyThatArm) {
  ASSERT_TRUE(RunUntil([&] { return ready > 0; }, 30));
  follower->Ragdoll(HumanBodyPart::LeftArm);
  const auto& ids = follower->AnimatedBoneIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), Index("LeftUpperArm")), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), Index("LeftForeArm")), 0);
  // Upper arm and forearm are the two that leave; the count shows that no other bone was dropped
  // with them.
  EXPECT_EQ(static_cast<int>(ids.size()), target.skeleton->Count() - 2);
  EXPECT_FALSE(target.Bone("LeftUpperArm")->GetComponent<Engine::RigidBody>()->IsKinematic());
  EXPECT_TRUE(target.Bone("RightUpperArm")->GetComponent<Engine::RigidBody>()->IsKinematic());

  // The animated rig moves on: everything but the left arm follows it.
  RunFrames(40);
  for (const char* bone : {"Spine", "Head", "RightUpperArm", "LeftThigh"}) EXPECT_TRUE(Follows(bone)) << bone;
  source.Bone("LeftUpperArm")->GetTransform().SetLocalRotation(Engine::Euler(-90, 0, 0));
  source.Bone("Spine")->GetTransform().SetLocalRotation(Engine::Euler(20, 0, 0));
  // Switched off so that the animator cannot overwrite the two rotations just set by hand. One
  // frame later the spine must have taken its 20 degrees, while the limp arm must not have taken
  // its -90.
  source.animator->SetEnabled(false);
  RunFrames(1);
  EXPECT_TRUE(Follows("Spine"));
  EXPECT_FALSE(Follows("LeftUpperArm"));
}

TEST_F(AnimatedRagdoll, RagdollOfTheTorsoTakesTheWholeRigAndItsHips) {
  ASSERT_TRUE(RunUntil([&] { return ready > 0; }, 30));
  follower->Ragdoll(HumanBodyPart::Torso);
  // The torso's bones include the limbs, so nothing is left to copy.
  EXPECT_TRUE(follower->AnimatedBoneIds().empty());
  for (const auto& bone : target.skeleton->rigBones)
    EXPECT_FALSE(bone->GetComponent<Engine::RigidBody>()->IsKinematic()) << bone->Name();
  EXPECT_EQ(target.skeleton->Hips().Parent(), nullptr);
}

TEST_F(AnimatedRagdoll, RagdollBeforeReadyOrOfAForePartDoesNothing) {
  Engine::ScopedLogCapture log;
  RunFrames(1);
  ASSERT_FALSE(follower->IsReady());
  follower->Ragdoll(HumanBodyPart::LeftArm);
  // The list starts out full, and the refused call leaves it so.
  EXPECT_EQ(static_cast<int>(follower->AnimatedBoneIds().size()), target.skeleton->Count());
  ASSERT_TRUE(RunUntil([&] { return ready > 0; }, 30));
  // Now the tables are ready, but a fore part has no list of its own, so this call only logs the
  // second warning.
  follower->Ragdoll(HumanBodyPart::LeftForeArm);
  EXPECT_EQ(static_cast<int>(follower->AnimatedBoneIds().size()), target.skeleton->Count());
  EXPECT_TRUE(target.Bone("LeftForeArm")->GetComponent<Engine::RigidBody>()->IsKinematic());
  EXPECT_TRUE(log.Sink().Contains("before the part tables are ready", Engine::LogSeverity::Warning));
  EXPECT_TRUE(log.Sink().Contains("has no bone list", Engine::LogSeverity::Warning));
}

}  // namespace
