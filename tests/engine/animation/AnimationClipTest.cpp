// Sampling keyframed bone curves: interpolation between keys, holding outside them, lengths.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"

namespace Engine {
namespace {

// Builds small clips key by key and samples them directly, without a world or an animator. Curves
// are kept per bone in the order the bones first appear, so curves[0] is the first bone named.
// SampleCurve takes one curve and a time, and the pose it returns flags which of position and
// rotation had keys.
TEST(AnimationClipSample, InterpolatesPositionsLinearlyAndRotationsAlongTheShortArc) {
  AnimationClip clip;
  clip.AddPositionKey("Hips", 0, Vector3(0, 0, 0)).AddPositionKey("Hips", 2, Vector3(4, 2, 0));
  clip.AddRotationKey("Hips", 0, Euler(0, 0, 0)).AddRotationKey("Hips", 2, Euler(0, 90, 0));
  // The same end rotation written with the opposite sign must not send the slerp the long way.
  clip.AddRotationKey("Head", 0, Euler(0, 0, 0));
  clip.AddRotationKey("Head", 1, -Euler(0, 90, 0));

  // 0.5 s is a quarter of the 2 s span: x = 4 / 4 = 1, y = 2 / 4 = 0.5 and the turn is 90 / 4 =
  // 22.5 degrees.
  const BonePose hips = AnimationClip::SampleCurve(clip.curves[0], 0.5f);
  ASSERT_TRUE(hips.hasPosition);
  ASSERT_TRUE(hips.hasRotation);
  EXPECT_NEAR(hips.position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(hips.position.y, 0.5f, 1e-5f);
  EXPECT_LT(AngleBetween(hips.rotation, Euler(0, 22.5f, 0)), 0.01f);

  // The long way round would end up 135 degrees in the other direction.
  const BonePose head = AnimationClip::SampleCurve(clip.curves[1], 0.5f);
  EXPECT_FALSE(head.hasPosition);
  EXPECT_LT(AngleBetween(head.rotation, Euler(0, 45, 0)), 0.01f);
}

TEST(AnimationClipSample, HoldsTheFirstAndLastKeysOutsideTheirRange) {
  AnimationClip clip;
  clip.AddPositionKey("Arm", 1, Vector3(1, 0, 0)).AddPositionKey("Arm", 2, Vector3(3, 0, 0));
  EXPECT_FLOAT_EQ(AnimationClip::SampleCurve(clip.curves[0], 0).position.x, 1.0f);
  EXPECT_FLOAT_EQ(AnimationClip::SampleCurve(clip.curves[0], 5).position.x, 3.0f);
}

TEST(AnimationClipSample, SortsKeysAddedOutOfOrder) {
  AnimationClip clip;
  clip.AddPositionKey("Arm", 2, Vector3(2, 0, 0)).AddPositionKey("Arm", 0, Vector3(0, 0, 0));
  clip.AddPositionKey("Arm", 1, Vector3(10, 0, 0));
  // In time order x runs 0, 10, 2, so 1.5 s gives 10 + (2 - 10) * 0.5 = 6.
  EXPECT_NEAR(AnimationClip::SampleCurve(clip.curves[0], 0.5f).position.x, 5.0f, 1e-5f);
  EXPECT_NEAR(AnimationClip::SampleCurve(clip.curves[0], 1.5f).position.x, 6.0f, 1e-5f);
}

TEST(AnimationClipLength, IsTheAuthoredLengthOrElseTheLastKeyOrEvent) {
  AnimationClip clip;
  clip.AddRotationKey("Arm", 0.75f, IdentityRotation());
  EXPECT_FLOAT_EQ(clip.Length(), 0.75f);
  clip.AddEvent(1.25f, "Late");
  EXPECT_FLOAT_EQ(clip.Length(), 1.25f);
  clip.length = 3;
  EXPECT_FLOAT_EQ(clip.Length(), 3.0f);
}

}  // namespace
}  // namespace Engine
