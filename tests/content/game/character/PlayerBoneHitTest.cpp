// The character's bone contacts through the real physics: ground, plain colliders, breakable
// obstacles, breakable bones and the bones of another character.
#include <string>
#include <vector>

#include "content/character/CharacterRig.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/character/BoneHitDetectorBehaviour.h"
#include "content/game/character/CharacterFixture.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/DamageEffectController.h"

namespace {

using Engine::Vector3;
using Game::Scripts::Behaviours::BoneHitDetectorBehaviour;
using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
using Game::Scripts::Enums::HumanBodyPart;

// Brings a launched player into contact with one chosen collider at a time and checks how the
// whole character reacts. Launched flies the player to the top of its path, BoxAt puts a small box
// inside a bone, and RunUntilHit advances until the static BoneHit event has filled `hits`. What
// follows depends on what was hit: ground, a plain collider, a breakable obstacle, a breakable
// bone or another character. The tests read this from the ragdoll, the roll counter, the HUD and
// the Grounded event.
class PlayerBoneHit : public CharacterTest::CharacterFixture {
 protected:
  // Launched by a tap (no spin) and at the top of its flight, where the bones barely move from
  // one step to the next, with the readout running.
  PlayerCharacterBehaviour& Launched(Vector3 at = {0, 20, 0}) {
    PlayerCharacterBehaviour& player = SpawnPlayer(at, {0, 0, 0});
    // Opened before the launch, so that the tests can later see a hit stop it.
    Hud().HeightDisplay()->Open();
    RunFrames(2);
    // Down and up are pushed with no frame between them, so the hold has no length and earns no
    // spin.
    Press();
    Release();
    EXPECT_TRUE(RunUntil([&] { return !player.playerRb->IsKinematic(); }, 120));
    // Once the body is free it rises, so a vertical speed under 0.2 means the top is reached.
    EXPECT_TRUE(RunUntil([&] { return player.playerRb->LinearVelocity().y < 0.2f; }, 240));
    return player;
  }
  // Runs until a bone reports a contact; that frame ran one physics step.
  bool RunUntilHit() { return RunUntil([&] { return !hits.empty(); }, 10); }
  Engine::SceneObject& Bone(PlayerCharacterBehaviour& player, const std::string& name) {
    for (const auto& bone : player.skeleton->rigBones)
      if (bone->Name() == name) return *bone;
    // Records a failure without stopping. The function must return a reference, so the hips stand
    // in.
    ADD_FAILURE() << "no bone " << name;
    return *player.skeleton->hips;
  }
  // A small static box in the middle of the bone's capsule: the next step finds that bone in it.
  Engine::SceneObject& BoxAt(Engine::SceneObject& bone, const std::string& tag) {
    const auto* capsule = bone.GetComponent<Engine::CapsuleCollider>();
    Engine::SceneObject& box = World().CreateObject("Box_" + bone.Name());
    box.SetTag(tag);
    // The capsule's centre is given in the bone's own space and has to be carried into world
    // space.
    box.GetTransform().SetPosition(bone.GetTransform().TransformPoint(capsule->Center()));
    // Kept this small so that it touches the chosen bone and not its neighbours, which lets the
    // tests expect exactly one name in `hits`.
    box.AddComponent<Engine::BoxCollider>().SetSize({0.03f, 0.03f, 0.03f});
    return box;
  }
  void RecordHits() {
    // The event is static and reports the bones of any character, not just the player's. Names are
    // kept in the order of contact.
    BoneHitDetectorBehaviour::BoneHit.Subscribe(
        [this](Engine::Transform& bone, const Engine::ContactInfo&) { hits.push_back(bone.Owner().Name()); });
  }
  // Limp takes three signs together: the core bones are dynamic, the hips have no parent, and the
  // animator is off.
  bool Limp(PlayerCharacterBehaviour& player) {
    return !player.ragdoll->coreBones.front()->IsKinematic() && player.skeleton->Hips().Parent() == nullptr &&
           !player.playerAnimator->playerAnimator->Enabled();
  }
  std::vector<std::string> hits;
};

TEST_F(PlayerBoneHit, GroundContactGoesLimpStopsTheRollsAndAnnouncesEveryGroundContact) {
  PlayerCharacterBehaviour& player = Launched();
  int grounded = 0;
  PlayerCharacterBehaviour::Grounded.Subscribe([&] { ++grounded; });
  RecordHits();
  // Placed right before the run, with no frame in between, so the bone is still where the box was
  // put.
  BoxAt(Bone(player, "Hips"), "Ground");
  ASSERT_TRUE(RunUntilHit());
  ASSERT_EQ(hits, (std::vector<std::string>{"Hips"}));
  EXPECT_EQ(grounded, 1);
  EXPECT_TRUE(Limp(player));
  EXPECT_FALSE(player.rotationAccumulator->Enabled());
  EXPECT_FALSE(Hud().HeightDisplay()->IsUpdating);
  // Gives the silhouette's fade time to run, as a wrong mark would not show at once.
  RunFrames(10);
  EXPECT_FALSE(PartShownDamaged(HumanBodyPart::Torso)) << "the ground marks nothing";

  // The limp body lands on the ground below: every further ground contact is announced again.
  AddSlab("Ground", 0, "Ground", Content::Layers::GROUND);
  // The box gave the first announcement, so two more must come from the slab.
  ASSERT_TRUE(RunUntil([&] { return grounded >= 3; }, 600));
}

TEST_F(PlayerBoneHit, PlainColliderGoesLimpAndMarksTheBodyPartButKeepsCountingRolls) {
  PlayerCharacterBehaviour& player = Launched();
  int grounded = 0;
  PlayerCharacterBehaviour::Grounded.Subscribe([&] { ++grounded; });
  Engine::ScopedLogCapture log;
  RecordHits();
  BoxAt(Bone(player, "Hips"), "Untagged");
  ASSERT_TRUE(RunUntilHit());
  ASSERT_EQ(hits, (std::vector<std::string>{"Hips"}));
  EXPECT_TRUE(Limp(player));
  // Unlike a ground contact, a plain collider leaves the roll counter running and raises no
  // Grounded event.
  EXPECT_TRUE(player.rotationAccumulator->Enabled());
  EXPECT_EQ(grounded, 0);
  EXPECT_FALSE(Hud().HeightDisplay()->IsUpdating);
  EXPECT_TRUE(log.Sink().Contains("Torso"));
  RunFrames(10);
  EXPECT_TRUE(PartShownDamaged(HumanBodyPart::Torso));
  EXPECT_FALSE(PartShownDamaged(HumanBodyPart::Neck));
  // The spun body flies on without its bones.
  EXPECT_FALSE(player.playerRb->IsKinematic());
  // The hips were detached when the body went limp, so the flying root no longer carries the
  // skeleton.
  EXPECT_FALSE(player.skeleton->Hips().IsChildOf(player.GetTransform()));
}

TEST_F(PlayerBoneHit, BreakableObstacleIsBrokenFromTheGroundPoint) {
  PlayerCharacterBehaviour& player = Launched();
  Engine::SceneObject& box = BoxAt(Bone(player, "Hips"), "Untagged");
  auto& obstacle = box.AddComponent<Game::Scripts::Behaviours::Ketterfall::BreakableObstacleBehaviour>();
  // The box serves both as the collider that gets hit and as the obstacle's bounding box, and is
  // assigned before Initialize.
  obstacle._boundingBox = Engine::Handle<Engine::BoxCollider>(box.GetComponent<Engine::BoxCollider>());
  obstacle.Initialize();
  int broken = 0;
  obstacle.Broken.Subscribe([&] { ++broken; });
  RecordHits();
  ASSERT_TRUE(RunUntilHit());
  ASSERT_EQ(hits, (std::vector<std::string>{"Hips"}));
  EXPECT_EQ(broken, 1);
  // Breaking switches the collider off, so the limp body can pass through.
  EXPECT_FALSE(box.GetComponent<Engine::BoxCollider>()->Enabled());
  EXPECT_TRUE(Limp(player));
  RunFrames(10);
  EXPECT_TRUE(PartShownDamaged(HumanBodyPart::Torso));
}

TEST_F(PlayerBoneHit, BreakableBoneStartsTheCloseUpOfItsBreakAnimation) {
  auto& closeUp = World().CreateObject("DamageEffect").AddComponent<Game::Scripts::Controllers::DamageEffectController>();
  // Called once the component exists and before the player is launched, so the close-up is ready
  // for the hit.
  Game::Scripts::Controllers::DamageEffectController::Initialize();
  PlayerCharacterBehaviour& player = Launched();
  RecordHits();
  BoxAt(Bone(player, "LeftShin"), "Untagged");
  ASSERT_TRUE(RunUntilHit());
  ASSERT_EQ(hits, (std::vector<std::string>{"LeftShin"}));
  ASSERT_TRUE(closeUp.IsCapturing());
  ASSERT_NE(closeUp.FilmedBone(), nullptr);
  // The filmed bone hangs directly under the shin that was hit, which ties the close-up to this
  // bone of this player.
  EXPECT_EQ(closeUp.FilmedBone()->GetTransform().Parent(), &Bone(player, "LeftShin").GetTransform());
  EXPECT_TRUE(closeUp.FilmedBone()->IsPlaying());
  RunFrames(10);
  EXPECT_TRUE(PartShownDamaged(HumanBodyPart::LeftForeLeg));
}

TEST_F(PlayerBoneHit, BoneOfAnotherCharacterOnlyFreezesTheHeightReadout) {
  PlayerCharacterBehaviour& player = Launched({0, 30, 0});
  // Another character's look, limp, dropped onto a ground far from the player.
  Engine::SceneObject& other = World().CreateObject("Other");
  other.GetTransform().SetPosition({40, 2, 0});
  Content::Character::RigOptions options;
  options.boneLayer = Content::Layers::REPLAY_BONES;
  options.withAnimator = false;
  const Content::Character::CharacterRig rig = Content::Character::BuildRig(World(), &other.GetTransform(), options);
  Engine::SceneObject& ground = AddSlab("Ground", 0, "Ground", Content::Layers::GROUND);
  // Moves the slab under the other character at the same height. It is 60 wide, so it spans x from
  // 10 to 70 and stays clear of the player at 0.
  ground.GetTransform().SetPosition({40, -0.5f, 0});
  RunFrames(1);
  int grounded = 0;
  PlayerCharacterBehaviour::Grounded.Subscribe([&] { ++grounded; });
  RecordHits();
  // Switched on only after RecordHits, so the first contact is not missed.
  rig.ragdoll->Toggle(true);

  ASSERT_TRUE(RunUntil([&] { return !hits.empty(); }, 120));
  // These names also exist on the player, so what shows that the player took no hit is the state
  // of its own rig below.
  for (const std::string& name : hits) EXPECT_NE(rig.Bone(name), nullptr) << name << " is the other's";
  EXPECT_FALSE(Hud().HeightDisplay()->IsUpdating);
  const float frozen = ShownHeight();
  RunFrames(10);
  EXPECT_EQ(ShownHeight(), frozen) << "the player still climbs, the readout stays";
  EXPECT_EQ(grounded, 0);
  // The three signs of Limp are checked one by one in reverse, because a plain !Limp would pass
  // with only one of them unchanged.
  EXPECT_TRUE(player.ragdoll->coreBones.front()->IsKinematic());
  EXPECT_TRUE(player.skeleton->Hips().IsChildOf(player.GetTransform()));
  EXPECT_TRUE(player.playerAnimator->playerAnimator->Enabled());
  // Goes through the parts by number, so a mark on any of these ten would fail with its number
  // shown.
  for (int part = 1; part <= 10; ++part)
    EXPECT_FALSE(PartShownDamaged(static_cast<HumanBodyPart>(part))) << part;
}

}  // namespace
