// The ballistics that fit the launch and the recorder zone to the stack.
#include "game/world/FlightFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace FF = Game::Scripts::Behaviours::FlightFit;
using Engine::Vector3;

constexpr float G = 9.81f;

TEST(FlightFit, ALaunchComesDownWhereTheBallisticFormulaSays) {
  const auto landing = FF::LandingPoint({1, 10, 0}, {0, 0, 5}, 0, G);
  ASSERT_TRUE(landing);
  EXPECT_NEAR(landing->z, 5.0f * std::sqrt(2.0f * 10.0f / G), 1e-4f);
  EXPECT_NEAR(landing->x, 1.0f, 1e-6f);
  // Thrown up first: the later crossing of the height counts, not the way up.
  const auto up = FF::LandingPoint({0, 0, 0}, {0, 10, 1}, 0, G);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->z, 2.0f * 10.0f / G, 1e-4f);
  EXPECT_FALSE(FF::LandingPoint({0, 0, 0}, {0, 1, 0}, 5, G)) << "never that high";
}

TEST(FlightFit, TheLaunchDirectionLeansTowardsPlusZForANegativePitch) {
  const Vector3 d = FF::LaunchDirection(-10);
  EXPECT_NEAR(d.y, std::cos(10.0f * 3.14159265f / 180.0f), 1e-5f);
  EXPECT_GT(d.z, 0.17f);
  EXPECT_NEAR(d.x, 0.0f, 1e-6f);
}

// Where the flight of the chosen pitch comes down, against the stack's top.
float Miss(float pitch, const Vector3& start, float speed, const Vector3& target) {
  const auto landing = FF::LandingPoint(start, FF::LaunchDirection(pitch) * speed, target.y, G);
  return landing ? std::fabs(landing->z - target.z) : 1e9f;
}

TEST(FlightFit, TheFormulaTiltStandsWhileItsFlightEndsInTheStack) {
  const Vector3 start(0, 29, 0);
  const float formula = 0.05f * 1 - 10;  // height 1
  const auto landing = FF::LandingPoint(start, FF::LaunchDirection(formula) * 20.0f, 4.7f, G);
  ASSERT_TRUE(landing);
  // A stack centred a metre past where it comes down, within the tolerance: the tilt is kept.
  const Vector3 target(0, 4.7f, landing->z + 1.0f);
  EXPECT_EQ(FF::AimPitch(formula, start, 20, target, 1.5f, G), formula);
}

TEST(FlightFit, BeyondThatTheLaunchIsAimedAtTheStackTop) {
  struct Case {
    float platformY, formulaPitch;
  };
  // Heights where the formula falls short, turns vertical, or leans away from the stack.
  for (const Case c : {Case{60, -7}, Case{100, 0}, Case{180, 15}, Case{400, 40}}) {
    const Vector3 start(0, c.platformY, 0);
    const Vector3 target(0, 10, 17);
    const float pitch = FF::AimPitch(c.formulaPitch, start, 20, target, 1.5f, G);
    EXPECT_LT(Miss(pitch, start, 20, target), 0.05f) << "platform at " << c.platformY;
    EXPECT_LT(pitch, 0.0f) << "leans towards the stack";
  }
  // A stack behind the platform is reached by leaning the other way.
  const float back = FF::AimPitch(-10, {0, 80, 0}, 20, {0, 10, -15}, 1.5f, G);
  EXPECT_GT(back, 0.0f);
  EXPECT_LT(Miss(back, {0, 80, 0}, 20, {0, 10, -15}), 0.05f);
}

TEST(FlightFit, TheRecorderZoneStartsHalfASecondOfTheFastestFallAboveTheStack) {
  struct Case {
    float base, top, platformY;
  };
  for (const Case c : {Case{2, 4.7f, 28.6f}, Case{2, 18.8f, 28.6f}, Case{2, 12.8f, 392}}) {
    const auto span = FF::RecorderZoneSpan(c.base, c.top, c.platformY, 20, G, 0.5f, 0.5f);
    const float impact = std::sqrt(20.0f * 20.0f + 2 * G * (c.platformY - c.top));
    EXPECT_GE(span.top - c.top, 0.5f * impact - 1e-3f) << "stack top " << c.top << ", platform " << c.platformY;
    EXPECT_LT(span.bottom, c.base) << "reaches down through the stack";
  }
  // A higher platform means a faster fall and a taller lead.
  EXPECT_GT(FF::RecorderZoneSpan(2, 10, 300, 20, G, 0.5f, 0.5f).top, FF::RecorderZoneSpan(2, 10, 30, 20, G, 0.5f, 0.5f).top);
}

}  // namespace
