// Value tweens: start capture, end exactness, delay, time modes, zero duration, and the
// interpolation of each value type (int rounding, shortest-way Euler angles, slerp, alpha, axis).
#include "engine/tween/PropertyTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ManualClock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace Engine::Tweening {
namespace {

using Testing::ManualClock;

// The comparisons are exact, so the final write has to be the end value itself. The 61 frames add
// up to about 1.017 s, which means the last one overshoots the 1 s duration and has to be cut off
// at the end. OutBack and OutBounce are included because they reach or pass the end value before
// time is up.
TEST(ValueTween, LandsExactlyOnItsEndValueWhateverTheEaseAndFrames) {
  const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::OutBounce, Ease::InOutSine};
  for (Ease ease : eases) {
    SCOPED_TRACE(EaseName(ease));
    ManualClock clock;
    // Pairs where from + (to - from) * 1 misses `to` in float arithmetic.
    float up = 0.9f, down = 0.7f;
    clock.ToValue(up, 3.3f, 1.0f).SetEase(ease);
    clock.ToValue(down, 0.1f, 1.0f).SetEase(ease);
    clock.Frames(61, 1.0 / 60.0);  // a frame past the end, never exactly on it
    EXPECT_EQ(up, 3.3f);
    EXPECT_EQ(down, 0.1f);
  }
}

TEST(ValueTween, UsesOutQuadUnlessToldOtherwise) {
  ManualClock clock;
  float a = 0.0f, b = 0.0f;
  clock.ToValue(a, 1.0f, 1.0f);
  clock.ToValue(b, 1.0f, 1.0f).SetEase(Ease::InQuad);
  // At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75 and InQuad gives 0.5^2 = 0.25, so the two
  // results tell the default apart from the chosen ease.
  clock.Frame(0.5);
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST(ValueTween, DoesNothingInsideTheCallThatCreatesIt) {
  ManualClock clock;
  float value = 2.0f;
  int writes = 0;
  bool started = false;
  // With a duration of zero the tween would be finished at once if creating it advanced it. The
  // setters chained after the call rely on this, since OnStart is attached only once the tween
  // exists.
  clock.ToValue(value, 5.0f, 0.0f, &writes).OnStart([&] { started = true; });
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(started);
  EXPECT_EQ(value, 2.0f);
}

TEST(ValueTween, ReadsItsStartValueWhenItStartsNotWhenCreated) {
  ManualClock clock;
  float value = 0.0f;
  clock.ToValue(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5);
  clock.Frame(0.25);
  value = 4.0f;  // someone else moves it during the delay
  // The two quarter seconds use up the 0.5 s delay exactly, so the tween starts here with no time
  // left over and writes the 4 it has just read.
  clock.Frame(0.25);  // delay over: starts from 4
  EXPECT_FLOAT_EQ(value, 4.0f);
  clock.Frame(0.5);
  // Half way from 4 to 10 is 7. A start value read at creation, 0, would give 5 here.
  EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST(ValueTween, StartsFromAnExplicitValueWhenGivenOne) {
  ManualClock clock;
  float value = 3.0f;
  auto tween = clock.ToValue(value, 1.0f, 1.0f).SetEase(Ease::Linear).From(0);  // int converts
  // A frame of zero length is enough to start the tween, and its first write replaces the 3 with
  // the explicit start value.
  clock.Frame(0.0);
  EXPECT_FLOAT_EQ(value, 0.0f);
  clock.Frame(0.25);
  EXPECT_FLOAT_EQ(value, 0.25f);

  Vector3 position(9, 9, 9);
  // Half way from 0 to 2 is 1. Had the tween read the current position instead, x would be 5.5.
  clock.tweens.To<Vector3>([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3(2, 2, 2), 1.0f)
      .SetEase(Ease::Linear)
      .From(Vector3(0, 0, 0));
  clock.Frame(0.5);
  EXPECT_FLOAT_EQ(position.x, 1.0f);
}

TEST(ValueTween, WaitsOutItsDelayAndCarriesTheRestOfTheFrameIntoTheTween) {
  ManualClock clock;
  float value = 0.0f;
  int writes = 0;
  // Negative means not started yet. ManualClock adds the frame to `now` before it advances the
  // tweens, so OnStart sees the time at the end of the frame.
  double startedAt = -1.0;
  clock.ToValue(value, 1.0f, 1.0f, &writes).SetEase(Ease::Linear).SetDelay(0.5).OnStart([&] {
    startedAt = clock.now;
  });
  clock.Frame(0.3);
  EXPECT_EQ(writes, 0);
  EXPECT_LT(startedAt, 0.0);
  // The frames reach 0.6 s. The delay takes 0.5 s of that and the remaining 0.1 s moves the value
  // to 0.1 in the same frame. Dropping the remainder would make delayed tweens end late by up to a
  // frame.
  clock.Frame(0.3);  // 0.1 s past the delay
  EXPECT_DOUBLE_EQ(startedAt, 0.6);
  EXPECT_NEAR(value, 0.1f, 1e-6);
}

TEST(ValueTween, FollowsScaledOrUnscaledTimeAsSetUp) {
  ManualClock clock;
  float scaled = 0.0f, unscaled = 0.0f;
  clock.ToValue(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
  clock.ToValue(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  // Frame takes the scaled delta first and the unscaled one second. SetUpdate(true) selects the
  // second, so that tween moves on while the other stands still.
  clock.Frame(0.0, 0.5);  // time scale 0: a pause menu
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  // The unscaled tween adds 0.125 to its earlier 0.5, and the scaled one gets its first 0.25.
  clock.Frame(0.25, 0.125);  // slow motion
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.625f);
}

TEST(ValueTween, WithZeroDurationCompletesOnItsFirstAdvance) {
  ManualClock clock;
  float value = 1.0f;
  std::vector<std::string> events;
  auto tween = clock.ToValue(value, 5.0f, 0.0f)
                   .OnStart([&] { events.push_back("start"); })
                   .OnComplete([&] { events.push_back("complete"); })
                   .OnKill([&] { events.push_back("kill"); });
  // No time passes in this frame, yet the tween starts, writes its end value, completes and is
  // then killed automatically, in that order.
  clock.Frame(0.0);
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
  EXPECT_FALSE(tween.IsActive());
}

TEST(ValueTween, ReadsABadDurationAsZeroAndSaysSo) {
  ScopedLogCapture log;
  ManualClock clock;
  float value = 0.0f;
  clock.ToValue(value, 2.0f, -1.0f);
  // The warning is checked before the first frame because it has to come from the creating call,
  // where the bad argument can still be traced to its caller.
  EXPECT_TRUE(log.Sink().Contains("duration", LogSeverity::Warning));
  clock.Frame(0.0);
  EXPECT_EQ(value, 2.0f);
}

TEST(IntTween, RoundsHalvesToEven) {
  struct Case {
    int from, to;
    double time;
    int expected;
  };
  // Linear over 1 s: at these times the exact value sits on a half.
  const Case cases[] = {
      {0, 4, 0.125, 0},    {0, 4, 0.375, 2},   {0, 4, 0.625, 2},    {0, 4, 0.875, 4},
      {0, -4, 0.375, -2},  {0, -4, 0.625, -2}, {0, -4, 0.875, -4},  {0, 10, 0.3, 3},
      {0, 10, 0.35, 4},    {10, 0, 0.99, 0},   {-3, 3, 0.5, 0},     {0, 4, 1.0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to) + " at " + std::to_string(c.time));
    ManualClock clock;
    int value = c.from;
    clock.tweens.To<int>([&] { return value; }, [&](int v) { value = v; }, c.to, 1.0f).SetEase(Ease::Linear);
    clock.Frame(c.time);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(EulerTween, TurnsTheShortWayRoundOnEachAxis) {
  ManualClock clock;
  Vector3 euler(350.0f, 10.0f, 90.0f);
  std::vector<Vector3> path;
  clock.tweens
      .ToEulerShortest([&] { return euler; },
                       [&](Vector3 e) {
                         euler = e;
                         path.push_back(e);
                       },
                       Vector3(0.0f, 350.0f, 200.0f), 1.0f)
      .SetEase(Ease::Linear);
  clock.Frame(0.5);
  EXPECT_NEAR(euler.x, 355.0f, 1e-4);  // +10 overall, not -350
  EXPECT_NEAR(euler.y, 0.0f, 1e-4);    // -20 overall, not +340
  EXPECT_NEAR(euler.z, 145.0f, 1e-4);  // +110 either way
  clock.Frame(0.5);
  // Adding the short turns to the start would end at (360, -10, 200). That is the same orientation
  // but not the same numbers, so the last write must use the caller's angles unchanged.
  EXPECT_EQ(euler, Vector3(0.0f, 350.0f, 200.0f));  // the end value as given
  ASSERT_GE(path.size(), 2u);
  // The loop leaves out the last entry, because that one holds the end value x = 0. The writes
  // before it have to stay between 350 and 360.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) EXPECT_GE(path[i].x, 350.0f);  // never via 180
}

TEST(EulerTween, GoesBackToZeroFromNegativeAnglesTheShortWayToo) {
  ManualClock clock;
  Vector3 euler(-30.0f, 190.0f, 0.0f);
  clock.tweens.ToEulerShortest([&] { return euler; }, [&](Vector3 e) { euler = e; }, Vector3(0, 0, 0), 1.0f)
      .SetEase(Ease::Linear);
  // For y the way up is 360 - 190 = 170 degrees, so half way is 190 + 85 = 275. Going down would
  // pass through 95.
  clock.Frame(0.5);
  EXPECT_NEAR(euler.x, -15.0f, 1e-4);
  EXPECT_NEAR(euler.y, 275.0f, 1e-4);  // up through 360 (+170) rather than down (-190)
}

TEST(QuaternionTween, SlerpsAlongTheShorterArcAtConstantSpeed) {
  ManualClock clock;
  Quaternion rotation = IdentityRotation();
  const Quaternion end = AngleAxis(120.0f, Vector3(0, 1, 0));
  // -end is the same rotation; the tween must still turn 120 degrees, not 240.
  clock.tweens.To<Quaternion>([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, -end, 1.0f)
      .SetEase(Ease::Linear);
  // A quarter of 120 degrees is 30. Blending the components linearly and normalizing would give
  // about 27.8 degrees here, well outside the tolerance, so this check is what demands a true
  // slerp.
  clock.Frame(0.25);
  EXPECT_NEAR(AngleBetween(IdentityRotation(), rotation), 30.0f, 0.05f);
  clock.Frame(0.25);
  EXPECT_NEAR(AngleBetween(IdentityRotation(), rotation), 60.0f, 0.05f);
  // Being 60 degrees from both ends puts the rotation on the short arc between them.
  EXPECT_NEAR(AngleBetween(rotation, end), 60.0f, 0.05f);
  clock.Frame(0.5);
  // The angle is compared rather than the components, since the tween may finish on either sign of
  // the same rotation.
  EXPECT_NEAR(AngleBetween(rotation, end), 0.0f, 0.05f);
}

TEST(VectorAndColorTween, MoveEveryComponentTogether) {
  ManualClock clock;
  Vector2 anchor(0, 10);
  Color tint(0, 0, 0, 0);
  clock.tweens.To<Vector2>([&] { return anchor; }, [&](Vector2 v) { anchor = v; }, Vector2(4, 6), 1.0f)
      .SetEase(Ease::Linear);
  clock.tweens.To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color(1, 0.5f, 0, 1), 1.0f)
      .SetEase(Ease::Linear);
  // A quarter of the way, the anchor has gone from (0, 10) to (1, 9): one component rises while
  // the other falls, both by the same share of their own distance.
  clock.Frame(0.25);
  EXPECT_FLOAT_EQ(anchor.x, 1.0f);
  EXPECT_FLOAT_EQ(anchor.y, 9.0f);
  EXPECT_FLOAT_EQ(tint.r, 0.25f);
  EXPECT_FLOAT_EQ(tint.g, 0.125f);
  EXPECT_FLOAT_EQ(tint.a, 0.25f);
}

TEST(AlphaTween, MovesOnlyTheAlphaAndKeepsColourChangesMadeMeanwhile) {
  ManualClock clock;
  Color tint(1, 1, 1, 1);
  clock.tweens.ToAlpha([&] { return tint; }, [&](Color c) { tint = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  clock.Frame(0.25);
  tint.r = 0.2f;  // another effect recolours it
  // This write must start from the colour as it is now and replace just the alpha. Writing back a
  // colour remembered from the start would turn red back to 1.
  clock.Frame(0.25);
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
  EXPECT_FLOAT_EQ(tint.r, 0.2f);
}

TEST(AxisTween, MovesOneComponentAndLeavesTheOthersToWhoeverSetsThem) {
  ManualClock clock;
  Vector3 local(1, 2, 3);
  clock.tweens.ToAxis([&] { return local; }, [&](Vector3 v) { local = v; }, Axis::Y, 6.0f, 1.0f)
      .SetEase(Ease::Linear);
  clock.Frame(0.5);
  // The x set here between two frames has to survive the second write. Y runs from 2 to 6 and the
  // comparison is exact, so x and z must come through the tween unchanged.
  local.x = 7.0f;
  clock.Frame(0.5);
  EXPECT_EQ(local, Vector3(7, 6, 3));
}

}  // namespace
}  // namespace Engine::Tweening
