// The damage frame: an impulse raises it to full opacity, then it falls back to clear; Clear
// ends a flash at once. It runs in game time.
#include "content/game/ui/hud/HudTestWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/CutoutMaskImage.h"
#include "engine/ui/Mask.h"
#include "game/ui/hud/DamageFrameController.h"

namespace {

using UI::Controllers::DamageFrameController;

// Checks the full-screen damage flash by stepping frames and reading its opacity. SetUp fixes the
// rise and fall speeds so that the expected frame counts can be worked out, and FramesRising
// measures the climb one frame at a time. A test opens the frame, sends an impulse and then
// follows the opacity up to 1 and back to 0.
class DamageFrame : public HudTest::HudWorld {
 protected:
  void SetUp() override {
    HudWorld::SetUp();
    frame = &Screen<DamageFrameController>();
    frame->increment = 4.0f;  // a quarter second up
    frame->decrement = 2.0f;  // half a second down
  }
  // Frames until the alpha stops rising; answers how many.
  int FramesRising() {
    int frames = 0;
    float last = frame->Alpha();
    // The starting value is read before the first frame, so call this right after the impulse. The
    // frame that brings no increase is run but not counted; with no rise at all the answer is 0.
    for (;;) {
      World().RunFrame();
      if (frame->Alpha() <= last) return frames;
      last = frame->Alpha();
      ++frames;
    }
  }
  DamageFrameController* frame = nullptr;
};

TEST_F(DamageFrame, IsACutoutUnderARoundedMaskHiddenUntilOpened) {
  EXPECT_FALSE(frame->Owner().ActiveSelf());
  ASSERT_TRUE(frame->frame.Exists());
  EXPECT_TRUE(frame->frame->IsCutout());
  EXPECT_NE(frame->frame->Owner().GetTransform().Parent()->Owner().GetComponent<Engine::UI::Mask>(), nullptr);
  frame->Open();
  EXPECT_TRUE(frame->Owner().ActiveSelf());
  EXPECT_EQ(frame->Alpha(), 0.0f);
}

TEST_F(DamageFrame, AnImpulseRisesToFullAndThenFallsBackToClear) {
  frame->Open();
  frame->Impulse();
  const int rising = FramesRising();
  // 1 / 4.0 is 0.25 seconds, which is 15 frames at 60 a second. One frame either way allows for
  // rounding in the summed steps.
  EXPECT_NEAR(rising, 15, 1) << "1 / increment seconds at 60 frames a second";
  EXPECT_EQ(frame->Alpha(), 1.0f);
  EXPECT_EQ(frame->TargetAlpha(), 0.0f) << "at the top it heads back down";
  World().RunFrame();
  // One frame of falling takes off 2.0 / 60, about 0.033, which leaves about 0.967.
  EXPECT_NEAR(frame->Alpha(), 1.0f - 2.0f / 60.0f, 1e-4f);
  RunFor(0.5);
  EXPECT_EQ(frame->Alpha(), 0.0f);
  RunFor(0.2);
  EXPECT_EQ(frame->Alpha(), 0.0f);
}

TEST_F(DamageFrame, TwoImpulsesWhileRisingKeepRisingToFullBeforeFalling) {
  frame->Open();
  frame->Impulse();
  RunFor(0.1);
  const float before = frame->Alpha();
  ASSERT_GT(before, 0.0f);
  ASSERT_LT(before, 1.0f);
  frame->Impulse();
  World().RunFrame();
  EXPECT_GT(frame->Alpha(), before);
  float peak = frame->Alpha();
  // Follows the opacity until its first drop, and the limit of 30 frames keeps the loop finite. A
  // second impulse that turned the rise around early would leave the peak below 1.
  for (int i = 0; i < 30 && frame->Alpha() >= peak; ++i) {
    peak = frame->Alpha();
    World().RunFrame();
  }
  EXPECT_EQ(peak, 1.0f) << "one flash to the top, not two";
}

TEST_F(DamageFrame, ClearDuringAFlashHidesItAtOnceAndStopsTheRise) {
  frame->Open();
  frame->Impulse();
  RunFor(0.1);
  frame->Clear();
  EXPECT_EQ(frame->Alpha(), 0.0f);
  EXPECT_EQ(frame->TargetAlpha(), 0.0f);
  // Longer than a full rise of 0.25 seconds, so a rise that had survived Clear would show here.
  RunFor(0.3);
  EXPECT_EQ(frame->Alpha(), 0.0f);
}

TEST_F(DamageFrame, SlowMotionSlowsTheFlash) {
  frame->Open();
  Engine::Time::SetTimeScale(0.5);
  frame->Impulse();
  // At half speed the 0.25 seconds of game time take 0.5 seconds of frames, so 30 instead of 15.
  EXPECT_NEAR(FramesRising(), 30, 1);
  // The scale is set through a static call, not on this test's world, so it is put back before the
  // next test.
  Engine::Time::SetTimeScale(1.0);
}

}  // namespace
