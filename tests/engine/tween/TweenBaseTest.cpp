// The tween clock: loops (Restart, Yoyo, endless), loop callbacks, and exact time accounting
// across many frames.
#include "engine/tween/TweenBase.h"

#include <gtest/gtest.h>

#include <string>

#include "ManualClock.h"

namespace Engine::Tweening {
namespace {

using Testing::ManualClock;

struct LoopCase {
  LoopType type;
  double time;
  float expected;
};

TEST(TweenLoops, PlayRestartAndYoyoLoopsAsExpectedAtEachTime) {
  // 0 -> 1, linear, 1 s per loop, 3 loops; each case on a fresh tween advanced in one frame.
  const LoopCase cases[] = {
      {LoopType::Restart, 0.25, 0.25f}, {LoopType::Restart, 1.25, 0.25f},
      {LoopType::Restart, 2.75, 0.75f}, {LoopType::Restart, 5.0, 1.0f},
      {LoopType::Yoyo, 0.25, 0.25f},    {LoopType::Yoyo, 1.25, 0.75f},
      {LoopType::Yoyo, 1.75, 0.25f},    {LoopType::Yoyo, 2.5, 0.5f},
      {LoopType::Yoyo, 5.0, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type == LoopType::Yoyo ? "yoyo" : "restart") + " at " +
                 std::to_string(c.time));
    ManualClock clock;
    float value = 0.0f;
    clock.ToValue(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, c.type);
    clock.Frame(c.time);
    EXPECT_NEAR(value, c.expected, 1e-6);
  }
}

TEST(TweenLoops, YoyoPlaysItsEaseBackwardOnTheWayBack) {
  ManualClock clock;
  float value = 0.0f;
  clock.ToValue(value, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  clock.Frame(1.25);  // a quarter into the way back: the curve at 0.75
  EXPECT_NEAR(value, 0.5625f, 1e-6);
}

TEST(TweenLoops, YoyoWithAnEvenLoopCountEndsExactlyOnItsStartValue) {
  ManualClock clock;
  float value = 0.3f;
  clock.ToValue(value, 0.9f, 0.5f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::OutBack);
  clock.Frames(150, 1.0 / 60.0);
  EXPECT_EQ(value, 0.3f);
}

TEST(TweenLoops, FireOnStepCompleteAtEveryLoopEndAndOnCompleteOnceAtTheEnd) {
  ManualClock clock;
  float value = 0.0f;
  int steps = 0, completes = 0;
  auto tween = clock.ToValue(value, 1.0f, 0.5f)
                   .SetLoops(3)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
  clock.Frames(2, 0.3);  // 0.6: first loop done
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(tween.CompletedLoops(), 1);
  clock.Frame(2.0);  // one long frame over the other two loops and past the end
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST(TweenLoops, EndlessYoyoStaysInPhaseAfterHundredsOfFrames) {
  ManualClock clock;
  float value = 0.0f;
  int steps = 0;
  auto tween = clock.ToValue(value, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnStepComplete([&] { ++steps; });
  clock.Frames(6015, 1.0 / 60.0);  // 100.25 s: the 101st loop, going forward
  EXPECT_NEAR(value, 0.25f, 1e-4);
  EXPECT_EQ(steps, 100);
  clock.Frames(60, 1.0 / 60.0);  // 101.25 s: going back
  EXPECT_NEAR(value, 0.75f, 1e-4);
  EXPECT_TRUE(tween.IsPlaying());

  // Frames that do not divide the loop: the remainder of each loop carries into the next.
  ManualClock uneven;
  float other = 0.0f;
  uneven.ToValue(other, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  uneven.Frames(11, 0.3);  // 3.3 s: fourth loop, going back, 0.3 s in
  EXPECT_NEAR(other, 0.7f, 1e-5);
  uneven.Frames(1000, 0.3);  // 303.3 s: the same phase
  EXPECT_NEAR(other, 0.7f, 1e-4);
}

TEST(TweenLoops, ZeroLoopsPlayOnceAndEndlessZeroLengthLoopsStepOncePerFrame) {
  ManualClock clock;
  float once = 0.0f, flicker = 0.0f;
  int steps = 0;
  clock.ToValue(once, 1.0f, 1.0f).SetLoops(0);
  clock.ToValue(flicker, 1.0f, 0.0f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  clock.Frames(3, 0.5);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(once, 1.0f);
  EXPECT_EQ(clock.tweens.ActiveCount(), 1u);  // the endless one
}

}  // namespace
}  // namespace Engine::Tweening
