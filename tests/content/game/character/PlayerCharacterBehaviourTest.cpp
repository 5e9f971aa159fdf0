// The player character through the real physics and animation: the launch at the jump's
// take-off, the spin control, the height readout and TurnOff / Dispose.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/character/BoneHitDetectorBehaviour.h"
#include "content/game/character/CharacterFixture.h"
#include "game/character/PlayerInputBehaviour.h"

namespace {

using Engine::Vector3;
using Game::Scripts::Behaviours::BoneHitDetectorBehaviour;
using Game::Scripts::Behaviours::PlayerCharacterBehaviour;
using Game::Scripts::Behaviours::PlayerInputBehaviour;
using Game::Scripts::Controllers::UpgradeController;

// Drives a spawned player through whole frames of the test world and checks its body, animator,
// HUD panels and event subscriptions along the way. The jump tests share one path: spawn, run a
// few frames, press, then poll until the take-off turns the kinematic body dynamic. Spin and
// near-ground checks are counted in physics steps read from the world's time data, because those
// effects advance per step and not per frame. The last two tests cover the way back, where TurnOff
// restores a limp body and Dispose cuts the player off from its events.
class PlayerCharacter : public CharacterTest::CharacterFixture {
 protected:
  // Runs frames until the jump's take-off has made the body dynamic.
  bool RunUntilLaunched(PlayerCharacterBehaviour& player, int maxFrames = 120) {
    // Yields false when the body is still kinematic after maxFrames, so callers wrap it in
    // ASSERT_TRUE; otherwise later velocity checks would read a body that never launched.
    return RunUntil([&] { return !player.playerRb->IsKinematic(); }, maxFrames);
  }
  // Runs single physics steps' worth of frames until `steps` more steps have passed.
  void RunSteps(int steps) {
    // The target is an absolute count and only whole frames are run, so a frame holding several
    // steps can end past it. Code that needs the exact number compares Steps() before and after.
    const auto target = World().TimeData().physicsStepCount + static_cast<std::uint64_t>(steps);
    while (World().TimeData().physicsStepCount < target) World().RunFrame();
  }
  std::uint64_t Steps() { return World().TimeData().physicsStepCount; }
};

TEST_F(PlayerCharacter, FirstPressStartsTheJumpAndItsTakeOffLaunchesAlongTheTiltedVertical) {
  struct Case {
    int height;
    Vector3 direction;  // (0, cos p, -sin p), p = 0.05 h - 10 degrees
  };
  // Level 1 gives p = 0.05 - 10 = -9.95 degrees, hence cos 0.98496 and -sin 0.17279. Level 200
  // gives p = 10 - 10 = 0, which is straight up.
  for (const Case& c : {Case{1, {0, 0.98496f, 0.17279f}}, Case{200, {0, 1, 0}}}) {
    SCOPED_TRACE(c.height);
    // Both cases share one test body, so the fixture is rebuilt by hand to keep the first case's
    // jump and stored level out of the second.
    TearDown();
    SetUp();
    Engine::Prefs::SetInt(UpgradeController::HEIGHT_LEVEL_KEY, c.height);
    // Opened first so that the check after the press sees it change from open to closed.
    Hud().UpgradeDisplay()->Open();
    PlayerCharacterBehaviour& player = SpawnPlayer();
    RunFrames(3);
    EXPECT_TRUE(player.playerRb->IsKinematic()) << "standing on the platform";

    Press();
    RunFrames(1);
    EXPECT_TRUE(player.DidPlayerJump());
    EXPECT_TRUE(Hud().BipedDamageIndicator()->IsOpen());
    EXPECT_FALSE(Hud().UpgradeDisplay()->IsOpen());
    EXPECT_TRUE(player.rotationAccumulator->Enabled());
    EXPECT_TRUE(player.playerRb->IsKinematic()) << "the crouch runs before the take-off";

    ASSERT_TRUE(RunUntilLaunched(player));
    const Vector3 v = player.playerRb->LinearVelocity();
    // The speed is twice startingVelocity at both levels; the height level only turns the
    // direction.
    EXPECT_NEAR(glm::length(v), 2 * player.startingVelocity, 0.25f);
    const Vector3 dir = glm::normalize(v);
    EXPECT_NEAR(dir.x, c.direction.x, 1e-3f);
    EXPECT_NEAR(dir.y, c.direction.y, 1e-3f);
    EXPECT_NEAR(dir.z, c.direction.z, 1e-3f);
    // With root motion off, the animation clip no longer moves the object that physics now drives.
    EXPECT_FALSE(player.playerAnimator->playerAnimator->applyRootMotion);
    EXPECT_EQ(BoneHitDetectorBehaviour::BoneHit.SubscriberCount(), 1u);
  }
}

TEST_F(PlayerCharacter, HoldingOneSecondMakesTheSpinTargetFourAboutWorldRightAndReleaseSlowsItAtEight) {
  PlayerCharacterBehaviour& player = SpawnPlayer({0, 200, 0});
  RunFrames(2);
  Press();
  RunFrames(1);
  // The multiplier grows by 0.02 a step, so it needs 50 steps to reach 1. The small margin
  // matters: a float sum landing just under 1 would otherwise cost another step and end at 1.02,
  // failing the next check.
  ASSERT_TRUE(RunUntil([&] { return player.SpinMultiplier() >= 1.0f - 1e-4f; }, 200));
  EXPECT_NEAR(player.SpinMultiplier(), 1.0f, 1e-4f);
  // The take-off came after the crouch, and the body has caught up with the target since.
  const Vector3 w = player.playerRb->AngularVelocity();
  EXPECT_NEAR(w.x, 4.0f, 1e-3f);
  EXPECT_NEAR(w.y, 0.0f, 1e-4f);
  EXPECT_NEAR(w.z, 0.0f, 1e-4f);
  EXPECT_TRUE(player.playerAnimator->playerAnimator->GetBool("IsRotating"));

  Release();
  RunFrames(1);  // the steps of this frame ran before the release was seen
  const float atRelease = player.playerRb->AngularVelocity().x;
  const float held = player.SpinMultiplier();
  RunSteps(10);
  // Slowing at 8 per second takes 0.16 off in each 0.02 s step, so ten steps take off 1.6, from
  // about 4 down to 2.4.
  EXPECT_NEAR(player.playerRb->AngularVelocity().x, atRelease - 10 * 8 * 0.02f, 1e-3f);
  EXPECT_FALSE(player.playerAnimator->playerAnimator->GetBool("IsRotating"));
  // The remaining 2.4 is used up after 15 steps; the other 25 would show a reversal if the spin
  // were not held at zero.
  RunSteps(40);
  EXPECT_EQ(player.playerRb->AngularVelocity(), Vector3(0, 0, 0)) << "stops at zero, never reverses";
  EXPECT_FLOAT_EQ(player.SpinMultiplier(), held) << "kept across the release";

  // Holding again continues from the spin reached before.
  Press();
  RunFrames(1);
  const auto from = Steps();
  RunSteps(5);
  // Uses the steps that really ran, since RunSteps may overshoot, and tolerates being one step of
  // 0.02 out.
  EXPECT_NEAR(player.SpinMultiplier(), held + static_cast<float>(Steps() - from) * 0.02f, 0.021f);
  EXPECT_GT(player.SpinMultiplier(), held);
}

TEST_F(PlayerCharacter, GivesThePlayersInventory) {
  PlayerCharacterBehaviour& player = SpawnPlayer();
  auto authored = Engine::Resources::Load<Vesk::InventoryModule::Models::InventoryObject>(Content::PLAYER_INVENTORY_RESOURCE);
  ASSERT_NE(authored, nullptr);
  Vesk::InventoryModule::IHasInventory& holder = player;
  // Comparing addresses proves that the player hands out the loaded resource's own inventory and
  // not an equal copy.
  EXPECT_EQ(&holder.Inventory(), &authored->Inventory()) << "the facade the game-over panel pays into";
}

TEST_F(PlayerCharacter, FeedsTheHeightReadoutAndWarnsNearTheGround) {
  PlayerCharacterBehaviour& player = SpawnPlayer({0, 30, 0}, {0, 0, 0});
  Hud().HeightDisplay()->Open();
  int nearGround = 0;
  PlayerCharacterBehaviour::NearGround.Subscribe([&] { ++nearGround; });
  RunFrames(3);
  EXPECT_NEAR(ShownHeight(), 30.0f, 0.006f);
  EXPECT_EQ(nearGround, 0);

  // Half a unit inside the warning distance. Nothing was pressed, so the body has not launched and
  // stays at this height for the frames that follow.
  player.GetTransform().SetPosition({0, player.nearCrashDistance - 0.5f, 0});
  const auto from = Steps();
  RunFrames(3);
  EXPECT_EQ(nearGround, static_cast<int>(Steps() - from)) << "once in every step while it holds";
  EXPECT_NEAR(ShownHeight(), player.nearCrashDistance - 0.5f, 0.006f);
}

TEST_F(PlayerCharacter, TurnOffCollectsTheHipsStillsTheBonesAndHidesTheLook) {
  PlayerCharacterBehaviour& player = SpawnPlayer({0, 3, 0});
  Engine::SceneObject& hipsHome = *player.ragdoll->hipsOriginal;
  AddSlab("Ground", 0, "Ground", Content::Layers::GROUND);
  RunFrames(2);
  Press();
  Release();
  // A detached hips transform is the sign that the ragdoll has taken over.
  ASSERT_TRUE(RunUntil([&] { return player.skeleton->Hips().Parent() == nullptr; }, 600)) << "lands and goes limp";
  // Lets the limp bones move on before TurnOff has to bring the hips back to their original parent
  // and local pose.
  RunFrames(20);

  player.TurnOff();
  const Engine::Transform& hips = player.skeleton->Hips();
  EXPECT_EQ(hips.Parent(), hipsHome.GetTransform().Parent());
  EXPECT_EQ(hips.LocalPosition(), hipsHome.GetTransform().LocalPosition());
  EXPECT_NEAR(Engine::AngleBetween(hips.LocalRotation(), hipsHome.GetTransform().LocalRotation()), 0.0f, 1e-3f);
  for (const auto& body : player.ragdoll->coreBones) EXPECT_TRUE(body->IsKinematic());
  for (const auto& body : player.ragdoll->leftForeLegBones) EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(player.playerVisual->ActiveSelf());
}

TEST_F(PlayerCharacter, DisposeUnsubscribesEveryHandlerAndHoldsTheBody) {
  // Stored before spawning; at level 2 the player gets a helmet, which Dispose must then remove.
  Engine::Prefs::SetInt(UpgradeController::HELMET_LEVEL_KEY, 2);
  PlayerCharacterBehaviour& player = SpawnPlayer({0, 40, 0});
  RunFrames(2);
  Press();
  ASSERT_TRUE(RunUntilLaunched(player));
  ASSERT_NE(player.helmetAssigner->InstantiatedHelmet(), nullptr);
  // Counting one subscriber on each event first gives the zeros after Dispose their meaning.
  EXPECT_EQ(PlayerInputBehaviour::InputStateChanged.SubscriberCount(), 1u);
  EXPECT_EQ(BoneHitDetectorBehaviour::BoneHit.SubscriberCount(), 1u);
  EXPECT_EQ(player.playerAnimator->JumpTriggered.SubscriberCount(), 1u);

  player.Dispose();
  EXPECT_EQ(PlayerInputBehaviour::InputStateChanged.SubscriberCount(), 0u);
  EXPECT_EQ(BoneHitDetectorBehaviour::BoneHit.SubscriberCount(), 0u);
  EXPECT_EQ(player.playerAnimator->JumpTriggered.SubscriberCount(), 0u);
  EXPECT_EQ(player.helmetAssigner->InstantiatedHelmet(), nullptr);
  // Unlike a release, which keeps the multiplier, Dispose clears it.
  EXPECT_EQ(player.SpinMultiplier(), 0.0f);
  EXPECT_TRUE(player.playerRb->IsKinematic());

  // What the handlers would have done no longer happens.
  Release();
  RunFrames(1);
  // The press was never released before Dispose, so the flag keeps its last value once the handler
  // is gone.
  EXPECT_TRUE(player.IsInputDown()) << "the release reached no handler";
  Engine::SceneObject& hips = *player.skeleton->hips;
  // Puts a collider right at the hips. With no bone-hit handler left, the body must stay kinematic
  // and the hips must keep their parent.
  AddSlab("Ceiling", 0, "Untagged", Content::Layers::DEFAULT).GetTransform().SetPosition(hips.GetTransform().Position());
  RunFrames(3);
  EXPECT_TRUE(player.ragdoll->coreBones.front()->IsKinematic());
  EXPECT_NE(hips.GetTransform().Parent(), nullptr);
}

}  // namespace
