// The damage close-up: one bone filmed at a time, its own animation's end closing it after a short
// real-time hold, and disposal ending it at once.
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Time.h"
#include "game/character/BreakableBoneBehaviour.h"
#include "game/frame/TimeScaleController.h"
#include "game/world/DamageEffectController.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Controllers::DamageEffectController;
using ::Behaviours::BreakableBoneBehaviour;
using Game::Scripts::Controllers::TimeScaleChannel;
using Game::Scripts::Controllers::TimeScaleController;

// Sends bone hits to the damage close-up and follows it from the first hit to its end, in frames
// and in real time. Initialize arms the controller, a hit starts the bone's animation and the
// close-up camera, and the end of that animation starts a hold that brings the time scale back to
// 1 before the capture closes. Calls go through static functions, which reach the controller the
// fixture has put in the world. The time scale controller on the same object holds the scale by
// channel, so tests can slow the game and watch what the close-up resets.
class DamageCloseUp : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    auto& object = World().CreateObject("DamageEffect");
    controller = &object.AddComponent<DamageEffectController>();
    time = &object.AddComponent<TimeScaleController>();
    // Offset from the filmed bone: bone A at (0, 1, 0) puts the camera at (0.5, 1, 0), from where
    // it must look along -x.
    controller->followOffset = {0.5f, 0, 0};
    auto& camera = World().CreateObject("CloseUpCamera", &object.GetTransform());
    controller->damageCamera = &camera.AddComponent<Engine::Camera>();
    // Starts switched off, so an active camera later is the work of a hit.
    camera.SetActive(false);
    boneA = &MakeBone("BoneA", {0, 1, 0});
    // Three units away from bone A, so a camera that jumped to the wrong bone would miss the
    // expected position clearly.
    boneB = &MakeBone("BoneB", {3, 1, 0});
  }

  // A bone with a break animation of 0.5 s, played at real-time speed.
  BreakableBoneBehaviour& MakeBone(const std::string& name, const Engine::Vector3& position) {
    auto& bone = World().CreateObject(name);
    bone.GetTransform().SetPosition(position);
    auto& limb = World().CreateObject("Limb", &bone.GetTransform());
    auto clip = std::make_shared<Engine::AnimationClip>();
    // The keys name the child object created above, so the two names must match; the last key at
    // 0.5 gives the clip its length.
    clip->AddRotationKey("Limb", 0, Engine::IdentityRotation()).AddRotationKey("Limb", 0.5f, Engine::Euler(40, 0, 0));
    auto& director = bone.AddComponent<Engine::TimelinePlayer>();
    director.clip = clip;
    auto& breakable = bone.AddComponent<BreakableBoneBehaviour>();
    breakable.director = &director;
    (void)limb;
    return breakable;
  }
  Engine::Vector3 CameraPosition() const { return controller->damageCamera->GetTransform().Position(); }

  DamageEffectController* controller = nullptr;
  TimeScaleController* time = nullptr;
  BreakableBoneBehaviour* boneA = nullptr;
  BreakableBoneBehaviour* boneB = nullptr;
};

TEST_F(DamageCloseUp, DoesNothingUntilArmed) {
  // The fixture does not call Initialize, so this hit arrives at a controller that exists but
  // isn't armed.
  DamageEffectController::PlayerReceivedDamage(boneA->Owner(), *boneA);
  EXPECT_FALSE(controller->IsCapturing());
  EXPECT_FALSE(boneA->IsPlaying());
  EXPECT_FALSE(controller->damageCamera->Owner().ActiveSelf());
}

TEST_F(DamageCloseUp, FilmsTheFirstBoneAndIgnoresASecondHitMeanwhile) {
  DamageEffectController::Initialize();
  DamageEffectController::PlayerReceivedDamage(boneA->Owner(), *boneA);
  EXPECT_TRUE(controller->IsCapturing());
  EXPECT_TRUE(boneA->IsPlaying());
  EXPECT_TRUE(controller->damageCamera->Owner().ActiveSelf());
  // The camera takes its place as frames run, so its position is read after them.
  RunFrames(2);
  EXPECT_NEAR(glm::length(CameraPosition() - Engine::Vector3(0.5f, 1, 0)), 0.0f, 1e-5f);

  DamageEffectController::PlayerReceivedDamage(boneB->Owner(), *boneB);
  EXPECT_FALSE(boneB->IsPlaying()) << "no second animation";
  EXPECT_EQ(controller->FilmedBone(), boneA);
  // Moving the filmed bone up by 1 tells a camera that follows from one that was placed once at
  // the start.
  boneA->Owner().GetTransform().SetPosition({0, 2, 0});
  RunFrames(1);
  EXPECT_NEAR(glm::length(CameraPosition() - Engine::Vector3(0.5f, 2, 0)), 0.0f, 1e-5f) << "the camera stays on the first bone";
  const Engine::Vector3 forward = controller->damageCamera->GetTransform().Forward();
  EXPECT_NEAR(forward.x, -1.0f, 1e-4f) << "and looks at it";
}

TEST_F(DamageCloseUp, EndsOnlyWithItsOwnBoneAndAfterTheRealTimeHold) {
  DamageEffectController::Initialize();
  // At a quarter of the speed, half a second of game time would take 2 s, about 120 frames; on
  // real time the animation needs about 30.
  time->Set(TimeScaleChannel::CloseUp, 0.25f);
  DamageEffectController::PlayerReceivedDamage(boneA->Owner(), *boneA);
  // Another bone's animation ending does not end this close-up.
  boneB->Play();
  ASSERT_TRUE(RunUntil([&] { return !boneB->IsPlaying(); }, 120));
  EXPECT_TRUE(controller->IsCapturing());

  ASSERT_TRUE(RunUntil([&] { return !boneA->IsPlaying(); }, 120)) << "the animation runs on real time";
  // The hold is measured from the first frame in which the animation is seen to have ended.
  const double finishedAt = Engine::Time::RealtimeSinceStartup();
  EXPECT_TRUE(controller->IsCapturing()) << "a hold follows the animation";
  ASSERT_TRUE(RunUntil([&] { return !controller->IsCapturing(); }, 120));
  const double held = Engine::Time::RealtimeSinceStartup() - finishedAt;
  // Start and end are both noticed at frame borders, so the measured hold may be off by up to two
  // frames.
  EXPECT_NEAR(held, DamageEffectController::CLOSING_TIME, 2.0 / 60.0);
  EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 1.0) << "the hold brings the time scale back to 1";
  EXPECT_EQ(time->Get(TimeScaleChannel::CloseUp), 1.0f);

  // Armed again: the next hit is filmed.
  DamageEffectController::PlayerReceivedDamage(boneB->Owner(), *boneB);
  EXPECT_TRUE(controller->IsCapturing());
  EXPECT_EQ(controller->FilmedBone(), boneB);
}

TEST_F(DamageCloseUp, DisposeDuringACloseUpEndsItAtOnceWithTheTimeScaleAtOne) {
  DamageEffectController::Initialize();
  DamageEffectController::PlayerReceivedDamage(boneA->Owner(), *boneA);
  // Waits for the end of the animation so that the dispose falls into the hold, when the closing
  // tween is at work.
  ASSERT_TRUE(RunUntil([&] { return !boneA->IsPlaying(); }, 120));
  time->Set(TimeScaleChannel::CloseUp, 0.5f);  // the closing tween is running
  // A second channel is slowed as well, because the dispose must bring the whole time scale to 1
  // and not just the close-up's share.
  time->Set(TimeScaleChannel::Replay, 0.5f);
  RunFrames(2);
  DamageEffectController::Dispose();
  EXPECT_FALSE(controller->IsCapturing());
  EXPECT_FALSE(controller->IsInitialized());
  EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 1.0);
  // A tween that outlived the dispose would move the scale again within these frames.
  RunFrames(30);
  EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 1.0);

  // Disarmed: hits and finishes change nothing now.
  time->Set(TimeScaleChannel::CloseUp, 0.5f);
  DamageEffectController::PlayerReceivedDamage(boneB->Owner(), *boneB);
  EXPECT_FALSE(boneB->IsPlaying());
  // The end of this bone's animation was what started the hold before; now it must leave the
  // channel at 0.5.
  boneA->Play();
  ASSERT_TRUE(RunUntil([&] { return !boneA->IsPlaying(); }, 120));
  RunFrames(30);
  EXPECT_EQ(time->Get(TimeScaleChannel::CloseUp), 0.5f) << "no tween after the dispose";
  EXPECT_DOUBLE_EQ(Engine::Time::TimeScale(), 0.5);
}

// Uses a runtime of its own without the fixture, so no controller exists and the static calls must
// return without one.
TEST(DamageCloseUpWithoutController, StaticCallsDoNothing) {
  auto runtime = Engine::Runtime::Create({});
  auto& bone = runtime->GetWorld().CreateObject("Bone");
  auto& breakable = bone.AddComponent<BreakableBoneBehaviour>();
  DamageEffectController::Initialize();
  DamageEffectController::PlayerReceivedDamage(bone, breakable);
  DamageEffectController::Dispose();
  EXPECT_FALSE(breakable.IsPlaying());
}

}  // namespace
