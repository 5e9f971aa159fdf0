// The named eases at known points, and the exact end points every tween relies on.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine::Tweening {
namespace {

struct EaseCase {
  Ease ease;
  double quarter, half, threeQuarters;
};

// Reference values of the usual curves (OutBack overshoot 1.70158).
const EaseCase CASES[] = {
    {Ease::Linear, 0.25, 0.5, 0.75},
    {Ease::InQuad, 0.0625, 0.25, 0.5625},
    {Ease::OutQuad, 0.4375, 0.75, 0.9375},
    {Ease::InOutQuad, 0.125, 0.5, 0.875},
    {Ease::InCubic, 0.015625, 0.125, 0.421875},
    {Ease::OutCubic, 0.578125, 0.875, 0.984375},
    {Ease::InQuart, 0.00390625, 0.0625, 0.31640625},
    {Ease::OutQuart, 0.68359375, 0.9375, 0.99609375},
    {Ease::OutQuint, 0.7626953125, 0.96875, 0.9990234375},
    {Ease::InOutQuint, 0.015625, 0.5, 0.984375},
    {Ease::OutCirc, std::sqrt(7.0) / 4.0, std::sqrt(3.0) / 2.0, std::sqrt(15.0) / 4.0},
    {Ease::InCirc, 1.0 - std::sqrt(15.0) / 4.0, 1.0 - std::sqrt(3.0) / 2.0, 1.0 - std::sqrt(7.0) / 4.0},
    {Ease::OutBack, 0.8174097, 1.0876975, 1.0641366},
    {Ease::OutBounce, 0.47265625, 0.765625, 0.97265625},
    {Ease::InOutSine, (1.0 - std::sqrt(0.5)) / 2.0, 0.5, (1.0 + std::sqrt(0.5)) / 2.0},
};

TEST(EaseCurve, MatchesKnownValuesAtTheQuarterPoints) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25), c.quarter, 1e-6);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5), c.half, 1e-6);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.75), c.threeQuarters, 1e-6);
  }
}

TEST(EaseCurve, StartsAtZeroAndEndsAtOneExactlyAndClampsOutsideTheLoop) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(EvaluateEase(c.ease, 0.0), 0.0);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0), 1.0);
    EXPECT_EQ(EvaluateEase(c.ease, -0.5), 0.0);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5), 1.0);
    EXPECT_EQ(EvaluateEase(c.ease, std::nan("")), 0.0);
  }
}

TEST(EaseCurve, ApproachesItsEndPointsContinuously) {
  // A curve that jumps at the ends would make the exact end points above visible as a snap.
  for (const auto& c : CASES) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 1e-9), 0.0, 1e-3);
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0 - 1e-9), 1.0, 1e-3);
  }
}

}  // namespace
}  // namespace Engine::Tweening
