// The recorder zone: where the replays start in the flip, what it records and from when, and what
// it ignores.
#include <memory>

#include "content/levels/ReplayCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/world/PlayerReplayDetectorBehaviour.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Behaviours::DummyPlayerCharacter;
using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
using Game::Scripts::Behaviours::PlayerReplayDetectorBehaviour;

// Sets up a trigger zone, its start marker, two replay characters and a hand-made player waiting
// above the zone. A test moves the player in with Enter, lets frames run while the zone records,
// and hands the samples to both replay characters with SetDummyReplayLists.
class RecorderZone : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    auto& zoneObject = World().CreateObject("RecorderZone");
    zoneObject.SetLayer(Content::Layers::REPLAY_ZONE);
    zoneObject.GetTransform().SetPosition({0, 20, 0});
    auto& box = zoneObject.AddComponent<Engine::BoxCollider>();
    box.SetTrigger(true);
    // Four high around y = 20, so the zone reaches from 18 to 22: the player's start at 40 is
    // outside and the entry height of 20.5 is inside.
    box.SetSize({10, 4, 10});
    marker = &World().CreateObject("ReplayStart", &zoneObject.GetTransform());
    dummy = &Content::Levels::BuildReplayCharacter(World(), nullptr, "Replay1");
    dummy2 = &Content::Levels::BuildReplayCharacter(World(), nullptr, "Replay2");
    // The marker and both replay characters are assigned inside Build, so the zone has them by the
    // time it is enabled.
    World().Build([&] {
      zone = &zoneObject.AddComponent<PlayerReplayDetectorBehaviour>();
      zone->t = marker;
      zone->dummyPlayer = dummy;
      zone->dummyPlayer2 = dummy2;
    });

    // A stand-in for the character: its root, one bone, and an animator in a looping flip.
    player = &World().CreateObject("Player");
    player->GetTransform().SetPosition({0, 40, 0});
    character = &player->AddComponent<PlayerCharacterBehaviour>();
    playerBone = &MakeBone(*player, "Bone", {0, 0, 0});
    // A second bone enters along with the first. Recording must still take one sample per step,
    // not one per bone in the zone.
    MakeBone(*player, "OtherBone", {0.3f, 0, 0});
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->length = 1;
    clip->loop = true;
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Flip", clip);
    animator = &World().CreateObject("Visual", &player->GetTransform()).AddComponent<Engine::Animator>();
    animator->SetController(controller);
    animator->speed = 0;  // the cycle point stays where a test puts it
  }

  // A kinematic bone moves with its parent's transform instead of falling, so the tests decide
  // exactly where the player is at each step.
  Engine::SceneObject& MakeBone(Engine::SceneObject& parent, const std::string& name, const Engine::Vector3& at) {
    auto& bone = World().CreateObject(name, &parent.GetTransform());
    bone.SetLayer(Content::Layers::BONES);
    bone.GetTransform().SetLocalPosition(at);
    bone.AddComponent<Engine::RigidBody>().SetKinematic(true);
    bone.AddComponent<Engine::CapsuleCollider>().SetRadius(0.1f);
    return bone;
  }

  // Moves the character into the zone and runs until the zone has seen it.
  void Enter(const Engine::Vector3& at = {0, 20.5f, 0}) {
    player->GetTransform().SetPosition(at);
    // A tilt that differs from the identity, so the first recorded rotation can be told from a
    // default one.
    player->GetTransform().SetRotation(Engine::Euler(30, 0, 0));
    // The zone notices the entry while frames run, not when the position is set, hence the wait of
    // up to 10 frames. A failed ASSERT returns from this helper alone, not from the test that
    // called it.
    ASSERT_TRUE(RunUntil([&] { return zone->IsRecording(); }, 10));
  }

  PlayerReplayDetectorBehaviour* zone = nullptr;
  Engine::SceneObject* marker = nullptr;
  DummyPlayerCharacter* dummy = nullptr;
  DummyPlayerCharacter* dummy2 = nullptr;
  Engine::SceneObject* player = nullptr;
  Engine::SceneObject* playerBone = nullptr;
  PlayerCharacterBehaviour* character = nullptr;
  Engine::Animator* animator = nullptr;
};

// Progress climbs from 0 to 1 early in the cycle and then stays at 1. A straight climb that gives
// 2/3 at 0.30 ends at 0.45. Whole loops are dropped first, so 2.30 counts as 0.30.
TEST(ReplayStart, RunsOverTheFirstPartOfTheCycleThenHoldsTheEnd) {
  EXPECT_NEAR(PlayerReplayDetectorBehaviour::StartProgress(0.30f), 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(PlayerReplayDetectorBehaviour::StartProgress(0.80f), 1.0f, 1e-6f);
  EXPECT_NEAR(PlayerReplayDetectorBehaviour::StartProgress(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(PlayerReplayDetectorBehaviour::StartProgress(2.30f), 2.0f / 3.0f, 1e-4f) << "later loops of the cycle";
}

TEST_F(RecorderZone, StartsBothReplaysWhereTheCharacterWasInItsCycle) {
  struct Case {
    float cycle;
    double share;
  };
  bool first = true;
  for (const Case c : {Case{0.30f, 2.0 / 3.0}, Case{0.80f, 1.0}}) {
    if (!first) {
      // A zone that has recorded doesn't start again, so the second case needs a fresh world.
      // SetUp reassigns the fixture's pointers; none from the first case may be kept across this.
      TearDown();
      SetUp();
    }
    first = false;
    // The cycle point is set before the entry, because the zone takes the progress when the player
    // arrives. With the animator's speed at 0 it is still there at that moment.
    animator->Play("Flip", 0, c.cycle);
    Enter();
    EXPECT_NEAR(dummy->clampedProgress, c.share, 1e-4) << c.cycle;
    EXPECT_NEAR(dummy2->clampedProgress, c.share, 1e-4) << c.cycle;
    // The samples are handed over first, then each replay is initialised and launched. Its
    // timeline must start at the share of its length, such as two thirds of the way for a cycle
    // point of 0.30.
    zone->SetDummyReplayLists();
    for (DummyPlayerCharacter* replay : {dummy, dummy2}) {
      replay->Initialize();
      replay->Launch();
      EXPECT_NEAR(replay->director->GetTime(), replay->director->Duration() * c.share, 1e-4) << c.cycle;
      // With a length of 0 the comparison above would hold for any share, so the length is checked
      // as well.
      EXPECT_GT(replay->director->Duration(), 0.0);
    }
    // The marker took the character's pose.
    EXPECT_NEAR(glm::length(marker->GetTransform().Position() - player->GetTransform().Position()), 0.0f, 1e-4f);
  }
}

TEST_F(RecorderZone, RecordsTheRootOncePerStepFromTheEntryUntilHandedOver) {
  EXPECT_FALSE(zone->IsRecording());
  RunFrames(10);
  EXPECT_TRUE(zone->RecordedPositions().empty()) << "nothing before the character arrives";
  Enter();
  const Engine::Vector3 entry = player->GetTransform().Position();
  // The baseline for the sample count. A frame need not hold exactly one physics step, so samples
  // are compared with steps and not with the 30 frames.
  const auto stepAtEntry = physics->StepCount();
  for (int frame = 0; frame < 30; ++frame) {
    World().RunFrame();
    // Moves after the frame, so a move is first seen by the next one. Thirty moves of 0.05 bring
    // the player from 20.5 to 19, still inside the zone.
    player->GetTransform().Translate({0, -0.05f, 0.01f});
  }
  ASSERT_EQ(zone->RecordedPositions().size(), physics->StepCount() - stepAtEntry) << "one sample per step";
  ASSERT_EQ(zone->RecordedRotations().size(), zone->RecordedPositions().size());
  EXPECT_NEAR(glm::length(zone->RecordedPositions().front() - entry), 0.0f, 1e-5f) << "from where it entered";
  EXPECT_LT(Engine::AngleBetween(zone->RecordedRotations().front(), Engine::Euler(30, 0, 0)), 0.01f);
  // The last move came after the last frame and was not recorded, so it is taken off before
  // comparing.
  EXPECT_NEAR(glm::length(zone->RecordedPositions().back() - (player->GetTransform().Position() - Engine::Vector3(0, -0.05f, 0.01f))),
              0.0f, 1e-4f) << "to the last step";

  zone->SetDummyReplayLists();
  EXPECT_FALSE(zone->IsRecording());
  const auto recorded = zone->RecordedPositions().size();
  EXPECT_EQ(dummy->SampleCount(), static_cast<int>(recorded));
  EXPECT_EQ(dummy2->SampleCount(), static_cast<int>(recorded));
  RunFrames(20);
  EXPECT_EQ(zone->RecordedPositions().size(), recorded) << "stopped for good";
  // Entering again does not restart it.
  player->GetTransform().SetPosition({0, 40, 0});
  // A few frames outside, so that the move back is a new entry for the zone and not a continued
  // stay.
  RunFrames(3);
  player->GetTransform().SetPosition({0, 20.5f, 0});
  RunFrames(5);
  EXPECT_EQ(zone->RecordedPositions().size(), recorded);
}

// The stray shares the bones' layer and has a body and a collider, so the layer alone can't tell
// it apart. What it lacks is a PlayerCharacterBehaviour above it.
TEST_F(RecorderZone, SomethingElseCrossingTheZoneNeitherStartsNorStopsTheRecording) {
  auto& stray = World().CreateObject("Stray");
  stray.SetLayer(Content::Layers::BONES);
  stray.GetTransform().SetPosition({2, 40, 2});
  stray.AddComponent<Engine::RigidBody>().SetKinematic(true);
  stray.AddComponent<Engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
  stray.GetTransform().SetPosition({2, 20, 2});
  RunFrames(5);
  EXPECT_FALSE(zone->IsRecording());

  Enter();
  // Now it leaves and comes back while the player is being recorded, which covers both the exit
  // and the entry during a recording.
  stray.GetTransform().SetPosition({2, 40, 2});
  RunFrames(3);
  stray.GetTransform().SetPosition({-2, 20, -2});
  const auto before = zone->RecordedPositions().size();
  RunFrames(10);
  EXPECT_TRUE(zone->IsRecording());
  EXPECT_GT(zone->RecordedPositions().size(), before);
}

}  // namespace
