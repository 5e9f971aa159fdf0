// The Euler convention: z, then x, then y; decomposition keeps the pitch within ±90° and reads
// every angle in [0, 360).
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace Engine {
namespace {

void ExpectAngle(float actual, float expected, const char* axis) {
  // Compare on the circle: 359.9999 and 0 are the same angle.
  float d = std::fmod(std::fabs(actual - expected), 360.0f);
  d = std::min(d, 360.0f - d);
  EXPECT_LT(d, 1e-3f) << axis << ": " << actual << " vs " << expected;
}

struct EulerCase {
  Vector3 in;
  Vector3 reads;
};

const EulerCase EULER_CASES[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{-20, 0, 0}, {340, 0, 0}},
    {{180, 0, 0}, {0, 180, 180}},  // a half turn about x
    {{0, -90, 0}, {0, 270, 0}},
    {{0, 0, -45}, {0, 0, 315}},
    {{30, 45, 60}, {30, 45, 60}},
    {{-30, 200, 10}, {330, 200, 10}},
    {{100, 0, 0}, {80, 180, 180}},  // beyond ±90°: folded back
    {{0, 360, 0}, {0, 0, 0}},
    {{10, 20, 400}, {10, 20, 40}},
};

TEST(EulerAngles, ReadsEachAngleInRangeWithThePitchWithinNinetyDegrees) {
  for (const auto& c : EULER_CASES) {
    SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    const Vector3 e = EulerAngles(Euler(c.in));
    ExpectAngle(e.x, c.reads.x, "x");
    ExpectAngle(e.y, c.reads.y, "y");
    ExpectAngle(e.z, c.reads.z, "z");
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST(EulerAngles, RoundTripToTheSameRotation) {
  const float steps[] = {-170, -90, -89.5f, -45, -20, 0, 15, 89.5f, 90, 135, 180, 270};
  for (float x : steps)
    for (float y : steps)
      for (float z : steps) {
        const Quaternion q = Euler(x, y, z);
        const Vector3 e = EulerAngles(q);
        EXPECT_LT(AngleBetween(Euler(e), q), 0.1f) << x << ", " << y << ", " << z;
        EXPECT_TRUE(e.x <= 90.001f || e.x >= 269.999f) << "pitch within ±90°: " << e.x;
      }
}

TEST(EulerAngles, AppliesZThenXThenY) {
  // The same as the roll, then the pitch, then the yaw applied one after another.
  const Vector3 v = Rotate(Euler(90, 90, 90), Vector3(1, 0, 0));
  const Vector3 stepwise = Rotate(AngleAxis(90, {0, 1, 0}),
                                  Rotate(AngleAxis(90, {1, 0, 0}), Rotate(AngleAxis(90, {0, 0, 1}), Vector3(1, 0, 0))));
  EXPECT_NEAR(glm::length(v - stepwise), 0, 1e-5f);
  EXPECT_NEAR(glm::length(Forward(Euler(0, 90, 0)) - Vector3(1, 0, 0)), 0, 1e-5f) << "yaw 90° faces +x";
}

}  // namespace
}  // namespace Engine
