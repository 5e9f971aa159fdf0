// The animator wrapper and the authored controller: the jump's triggers, the take-off event, the
// rotating and open states, and the spring's speed tween.
#include "content/character/CharacterClips.h"
#include "content/character/CharacterRig.h"
#include "content/game/character/CharacterFixture.h"

namespace {

using Content::Character::CharacterRig;
using Game::Scripts::Behaviours::PlayerAnimatorBehaviour;

// Runs the animator wrapper against the authored controller on a bare rig, with no player logic.
// Calls on the wrapper set triggers, the rotating flag or the speed; frames then move the state
// machine, and the tests read the animator's state and speed. `jumps` counts the take-off event,
// which separates the crouch from the flight. The spring is a tween on the animator's speed, and a
// jump has to cancel it.
class PlayerAnimator : public CharacterTest::CharacterFixture {
 protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    rig = Content::Character::BuildRig(World(), &World().CreateObject("Character").GetTransform());
    wrapper = rig.playerAnimator;
    animator = rig.animator;
    wrapper->JumpTriggered.Subscribe([this] { ++jumps; });
    RunFrames(1);
  }
  CharacterRig rig;
  PlayerAnimatorBehaviour* wrapper = nullptr;
  Engine::Animator* animator = nullptr;
  int jumps = 0;
};

TEST_F(PlayerAnimator, BothTriggersTogetherCrouchThenJumpAndFireTheTakeOffOnce) {
  using namespace Content::Character;
  EXPECT_TRUE(animator->IsInState(STATE_IDLE));
  // The jump is requested before the crouch and in the same frame, yet the crouch must still play
  // first.
  wrapper->PlayJumpingAnimation();
  wrapper->PlayPreparingAnimation();
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  RunFrames(1);
  EXPECT_TRUE(animator->IsInState(STATE_IDLE) || animator->IsInState(STATE_PREPARE));
  // Waiting for the blend to finish as well makes sure that the crouch is really reached and not
  // merely passed through.
  ASSERT_TRUE(RunUntil([&] { return animator->IsInState(STATE_PREPARE) && !animator->IsInTransition(); }, 10));
  EXPECT_EQ(jumps, 0);
  ASSERT_TRUE(RunUntil([&] { return jumps > 0; }, 120));
  // The take-off may come while the animator is still blending, so both answers are accepted.
  EXPECT_TRUE(animator->IsInState(STATE_FLIP_BACKWARDS) || animator->IsInTransition());
  // Not held: the jump opens up; held: it tucks; released again: it opens.
  ASSERT_TRUE(RunUntil([&] { return animator->IsInState(STATE_LAYOUT); }, 120));
  wrapper->ToggleRotating(true);
  ASSERT_TRUE(RunUntil([&] { return animator->IsInState(STATE_ROTATING); }, 30));
  wrapper->ToggleRotating(false);
  ASSERT_TRUE(RunUntil([&] { return animator->IsInState(STATE_LAYOUT); }, 30));
  // Two more seconds, in which a repeated take-off event would show up.
  RunFrames(120);
  EXPECT_EQ(jumps, 1);
}

TEST_F(PlayerAnimator, HeldFromTheStartTheJumpTucksOnlyAfterItsTakeOff) {
  using namespace Content::Character;
  wrapper->PlayJumpingAnimation();
  wrapper->PlayPreparingAnimation();
  bool leftBeforeTakeOff = false;
  for (int i = 0; i < 120 && !animator->IsInState(STATE_ROTATING); ++i) {
    // Set anew before each frame, as a held pointer would do.
    wrapper->ToggleRotating(true);
    RunFrames(1);
    // Looks at every frame, because the final state alone would not reveal a tuck that came before
    // the take-off.
    if (animator->IsInState(STATE_ROTATING) && jumps == 0) leftBeforeTakeOff = true;
  }
  EXPECT_TRUE(animator->IsInState(STATE_ROTATING));
  EXPECT_EQ(jumps, 1);
  EXPECT_FALSE(leftBeforeTakeOff);
}

TEST_F(PlayerAnimator, JumpStopsARunningSpringAndKeepsHalfSpeed) {
  bool springDone = false;
  wrapper->StartSpringing(1.0f, [&] { springDone = true; });
  RunFrames(10);
  ASSERT_TRUE(wrapper->animatorSpeedModifierTween.IsPlaying());
  // Ten frames into a one-second spring, the speed must lie on its way down to the end value of
  // 0.15.
  EXPECT_LT(animator->speed, 0.6f);
  EXPECT_GT(animator->speed, 0.15f);
  wrapper->PlayJumpingAnimation();
  EXPECT_FALSE(wrapper->animatorSpeedModifierTween.IsActive());
  // Ninety frames outlast the one-second spring, so a tween still alive would have lowered the
  // speed and called back by now.
  RunFrames(90);
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  EXPECT_FALSE(springDone) << "killed without completing";
}

TEST_F(PlayerAnimator, SpringEasesTheSpeedDownAndCallsBackAtTheEnd) {
  bool springDone = false;
  wrapper->StartSpringing(0.5f, [&] { springDone = true; });
  // Half a second is 30 frames; the other ten leave room for the end and its callback.
  RunFrames(40);
  EXPECT_TRUE(springDone);
  EXPECT_NEAR(animator->speed, 0.15f, 1e-4f);
  EXPECT_TRUE(animator->IsInState(Content::Character::STATE_PREPARE) || animator->IsInTransition());
}

TEST_F(PlayerAnimator, RootMotionAndTheAnimatorSwitch) {
  wrapper->ToggleRootMotion(false);
  EXPECT_FALSE(animator->applyRootMotion);
  wrapper->ToggleAnimator(false);
  EXPECT_FALSE(animator->Enabled());
  wrapper->ToggleAnimator(true);
  EXPECT_TRUE(animator->Enabled());
}

}  // namespace
