// Particle systems run by the frame: bursts and rate, lifetimes, playing with children, motion,
// colour, rotation, shapes and the seeded random stream.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "support/FrameLoop.h"

namespace Engine {
namespace {

void RunFrames(World& world, int count) {
  ::Testing::RunFrames(world, count);
}

// A system that emits only what a test asks for.
ParticleSystem& Quiet(World& world, const char* name, Transform* parent = nullptr) {
  ParticleSystem& p = world.CreateObject(name, parent).AddComponent<ParticleSystem>();
  p.rateOverTime = 0;
  p.looping = false;
  p.duration = 1;
  // Longer than most runs below, so there a count shows what was emitted, with nothing yet lost to
  // age.
  p.startLifetime = 5;
  return p;
}

TEST(ParticleBurst, EmitsItsCountInTheFramePlayIsCalledAndNoMore) {
  World world;
  ParticleSystem& confetti = Quiet(world, "confetti");
  // A burst gives its time and count, then optionally its cycles and the seconds between them.
  confetti.bursts = {ParticleBurst{0, 40}};
  world.RunFrame();
  EXPECT_EQ(confetti.ParticleCount(), 0) << "nothing before Play";
  confetti.Play();
  EXPECT_TRUE(confetti.IsPlaying());
  world.RunFrame();
  EXPECT_EQ(confetti.ParticleCount(), 40);
  // 121 frames since Play are about 2 s: past the 1 s of emission, but within the 5 s the
  // particles live.
  RunFrames(world, 120);
  EXPECT_EQ(confetti.ParticleCount(), 40);
  EXPECT_FALSE(confetti.IsEmitting()) << "past its duration";
  EXPECT_TRUE(confetti.IsPlaying()) << "still playing while particles live";
}

// A burst, the system's looping and duration, and the number of particles expected so many frames
// after Play.
struct BurstCase {
  const char* name;
  ParticleBurst burst;
  bool looping;
  float duration;
  int frames;
  int expected;
};

class ParticleBursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(ParticleBursts, FireAtTheirTimesAndCycles) {
  const BurstCase& k = GetParam();
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.bursts = {k.burst};
  p.looping = k.looping;
  p.duration = k.duration;
  p.Play();
  RunFrames(world, k.frames);
  EXPECT_EQ(p.ParticleCount(), k.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBursts,
    ::testing::Values(BurstCase{"LaterBurstNotYet", {0.5f, 10, 1, 0}, false, 1, 29, 0},
                      BurstCase{"LaterBurstOnItsFrame", {0.5f, 10, 1, 0}, false, 1, 31, 10},
                      BurstCase{"ThreeCycles", {0, 10, 3, 0.1f}, false, 1, 16, 30},
                      BurstCase{"TwoOfThreeCycles", {0, 10, 3, 0.1f}, false, 1, 9, 20},
                      BurstCase{"PastTheDurationNever", {1.5f, 10, 1, 0}, false, 1, 120, 0},
                      BurstCase{"LoopingRepeatsEachDuration", {0, 10, 1, 0}, true, 0.5f, 67, 30}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.name); });

TEST(ParticleRate, EmitsSteadilyWhileEmitting) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.rateOverTime = 30;
  p.duration = 1;
  p.Play();
  // Half a second at 30 a second gives 15; the tolerance of one allows for a particle falling due
  // right at the edge of a frame.
  RunFrames(world, 30);
  EXPECT_NEAR(p.ParticleCount(), 15, 1);
  // 1.5 s have passed, but emission ended after 1 s, so the count stays at 30 and does not reach
  // 45.
  RunFrames(world, 60);
  EXPECT_NEAR(p.ParticleCount(), 30, 1) << "emission ends with the duration";
}

TEST(ParticleLifetime, EndsEachParticleAndThenThePlayback) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.bursts = {ParticleBurst{0, 25}};
  p.startLifetime = 1;
  // Far shorter than the lifetime, so it is the death of the last particles that ends the
  // playback, not the end of emission.
  p.duration = 0.2f;
  p.Play();
  RunFrames(world, 55);
  EXPECT_EQ(p.ParticleCount(), 25);
  // Particles appear in the first frame with age 0, so 55 frames age them by 54.
  for (const Particle& particle : p.Particles()) EXPECT_NEAR(particle.age, 54.0f / 60.0f, 1e-4f);
  // Brings the age to 64/60 s, past the lifetime of 1 s.
  RunFrames(world, 10);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleLifetime, ARandomRangeEndsParticlesAtDifferentTimesWithinIt) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.bursts = {ParticleBurst{0, 200}};
  p.startLifetime = FloatRange(0.5f, 1.5f);
  p.Play();
  world.RunFrame();
  for (const Particle& particle : p.Particles()) {
    EXPECT_GE(particle.lifetime, 0.5f);
    EXPECT_LE(particle.lifetime, 1.5f);
  }
  // The particles are now 59/60 s old, about the middle of the range, so an even spread leaves
  // around 100 of the 200. The bounds are wide because the draw is random.
  RunFrames(world, 59);
  EXPECT_GT(p.ParticleCount(), 50);
  EXPECT_LT(p.ParticleCount(), 150);
  // At 94/60 = 1.57 s even the longest lifetime, 1.5 s, is over.
  RunFrames(world, 35);
  EXPECT_EQ(p.ParticleCount(), 0);
}

// The tree holds a child, a grandchild and an inactive child, with one system outside it. Play on
// the root has to reach the first two and neither of the others.
TEST(ParticlePlay, PlaysTheSystemsOfActiveDescendantsUnlessAskedNotTo) {
  World world;
  ParticleSystem& root = Quiet(world, "root");
  ParticleSystem& child = Quiet(world, "child", &root.GetTransform());
  ParticleSystem& grandchild = Quiet(world, "grandchild", &child.GetTransform());
  ParticleSystem& hidden = Quiet(world, "hidden", &root.GetTransform());
  hidden.Owner().SetActive(false);
  ParticleSystem& unrelated = Quiet(world, "unrelated");
  for (ParticleSystem* p : {&root, &child, &grandchild, &hidden, &unrelated}) p->bursts = {ParticleBurst{0, 5}};

  // False leaves the descendants out.
  child.Play(false);
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_FALSE(grandchild.IsPlaying());
  // Puts the child back to rest, so that it is the root's Play that starts it below.
  child.Stop(false, ParticleStopBehavior::StopEmittingAndClear);

  root.Play();
  world.RunFrame();
  for (ParticleSystem* p : {&root, &child, &grandchild}) {
    EXPECT_TRUE(p->IsPlaying()) << p->Owner().Name();
    EXPECT_EQ(p->ParticleCount(), 5) << p->Owner().Name();
  }
  EXPECT_FALSE(hidden.IsPlaying());
  EXPECT_FALSE(unrelated.IsPlaying());

  root.Stop();
  // Stop ends playing at once even though particles are still alive, unlike emission running out,
  // where playing lasts as long as they do.
  for (ParticleSystem* p : {&root, &child, &grandchild}) EXPECT_FALSE(p->IsPlaying());
  RunFrames(world, 2);
  EXPECT_EQ(grandchild.ParticleCount(), 5) << "stopping keeps what is alive";
  // Clear reaches the descendants too, and takes effect without a frame.
  root.Clear();
  EXPECT_EQ(grandchild.ParticleCount(), 0);
}

TEST(ParticlePlay, AgainWhilePlayingGoesOnAndAfterAStopStartsOver) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.bursts = {ParticleBurst{0, 3}};
  p.Play();
  RunFrames(world, 10);
  p.Play();
  world.RunFrame();
  EXPECT_EQ(p.ParticleCount(), 3);
  // The second Play neither rewinds nor fires the burst again: the clock has simply counted 11
  // frames.
  EXPECT_NEAR(p.PlaybackTime(), 11.0 / 60.0, 1e-6);
  p.Stop();
  p.Play();
  world.RunFrame();
  // Play after a stop begins again at time 0, so the burst fires once more and adds 3 to the 3
  // still alive.
  EXPECT_EQ(p.ParticleCount(), 6);
}

TEST(ParticlePlay, OnAwakeStartsWhenEnabled) {
  World world;
  SceneObject& o = world.CreateObject("o");
  // Inactive before the component is added, so that playOnAwake is set by the time the system is
  // first enabled.
  o.SetActive(false);
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.playOnAwake = true;
  EXPECT_FALSE(p.IsPlaying());
  o.SetActive(true);
  // Starts as part of the activation; no frame has run.
  EXPECT_TRUE(p.IsPlaying());
}

TEST(ParticleMotion, FollowsSpeedAlongTheEmitterAndFallsWithGravity) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.GetTransform().SetPosition(Vector3(1, 2, 3));
  p.GetTransform().SetRotation(Euler(-90, 0, 0));  // forward turned up
  // No angle and no radius leave the particle exactly at the emitter's position, moving exactly
  // along its forward axis.
  p.shapeAngle = 0;
  p.shapeRadius = 0;
  p.startSpeed = 2;
  // Creates the particle at once, without Play or a frame.
  p.Emit(1);
  ASSERT_EQ(p.ParticleCount(), 1);
  // A copy, since the frames below change the particle in place.
  const Particle start = p.Particles()[0];
  EXPECT_NEAR(glm::distance(start.position, Vector3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(start.velocity, Vector3(0, 2, 0)), 0.0f, 1e-5f);

  // Set after the particle was emitted and still acts on it: gravity is not fixed at birth.
  p.gravityModifier = 1;
  RunFrames(world, 60);
  const Particle& after = p.Particles()[0];
  // y = 2 + 2 t - g t² / 2 at t = 1 s, within the step's rounding.
  EXPECT_NEAR(after.position.y, 2 + 2 - 9.81f / 2, 0.1f);
  EXPECT_NEAR(after.velocity.y, 2 - 9.81f, 1e-3f);
  EXPECT_NEAR(after.position.x, 1, 1e-5f);
}

TEST(ParticleMotion, StandsStillWhileTheGameIsPaused) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.bursts = {ParticleBurst{0, 1}};
  p.Play();
  world.RunFrame();
  const Vector3 at = p.Particles()[0].position;
  Time::SetTimeScale(0);
  RunFrames(world, 30);
  EXPECT_EQ(p.Particles()[0].position, at);
  // The age is still 0 because the only frame with time running was the one that created the
  // particle.
  EXPECT_FLOAT_EQ(p.Particles()[0].age, 0.0f);
}

TEST(ParticleMotion, DragSlowsParticlesDown) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.shapeAngle = 0;
  p.startSpeed = 10;
  p.drag = 2;
  p.Emit(1);
  RunFrames(world, 60);
  // Taken as a rate, a drag of 2 a second leaves about 10 * e^-2 = 1.35 after one second; the
  // bounds leave room for how the steps approximate it.
  EXPECT_LT(glm::length(p.Particles()[0].velocity), 2.0f);
  EXPECT_GT(glm::length(p.Particles()[0].velocity), 0.5f);
}

TEST(ParticleShape, ConeKeepsDirectionsWithinItsAngleAndStartsOnItsDisc) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.shapeAngle = 30;
  p.shapeRadius = 0.5f;
  p.startSpeed = 1;
  // Well above the 500 asked for, so the limit cannot cut the sample short.
  p.maxParticles = 2000;
  p.Emit(500);
  float widest = 0;
  for (const Particle& q : p.Particles()) {
    // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents
    // that.
    const float angle = std::acos(std::clamp(glm::dot(glm::normalize(q.velocity), Vector3(0, 0, 1)), -1.0f, 1.0f));
    widest = std::max(widest, angle * RAD2DEG);
    EXPECT_LE(glm::length(q.position), 0.5f + 1e-5f);
    // The disc lies across the forward axis, so with the emitter at the origin its points have no
    // z.
    EXPECT_NEAR(q.position.z, 0.0f, 1e-6f);
  }
  EXPECT_LE(widest, 30.0f + 1e-3f);
  EXPECT_GT(widest, 25.0f) << "the spread reaches the edge of the cone";
}

TEST(ParticleShape, SphereThrowsOutwardsFromInsideItsRadius) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.shape = ParticleEmitterShape::Sphere;
  p.shapeRadius = 2;
  p.startSpeed = 3;
  p.Emit(500);
  Vector3 mean(0, 0, 0);
  int backwards = 0;
  for (const Particle& q : p.Particles()) {
    EXPECT_LE(glm::length(q.position), 2.0f + 1e-4f);
    EXPECT_NEAR(glm::length(q.velocity), 3.0f, 1e-4f);
    // Close to the centre a position has no usable outward direction, so those particles are left
    // out.
    if (glm::length(q.position) > 1e-4f && glm::dot(q.position, q.velocity) < 0) ++backwards;
    mean += glm::normalize(q.velocity);
  }
  EXPECT_EQ(backwards, 0);
  // Unit directions spread evenly almost cancel out: for 500 of them the mean is typically about
  // 0.04 long, while a single hemisphere would give about 0.5.
  EXPECT_LT(glm::length(mean / 500.0f), 0.15f) << "every direction";
}

TEST(ParticleLook, StartColoursArePickedFromTheListAndTintedOverLife) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  const Color red(1, 0, 0), blue(0, 0, 1);
  p.startColors = {red, blue};
  p.startLifetime = 1;
  p.colorOverLifetime = ColorGradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  p.bursts = {ParticleBurst{0, 50}};
  p.Play();
  world.RunFrame();
  // Red and blue differ in these two channels, so two entries mean that both colours were picked.
  std::set<std::pair<float, float>> seen;
  for (const Particle& q : p.Particles()) {
    EXPECT_TRUE(q.startColor == red || q.startColor == blue);
    seen.insert({q.startColor.r, q.startColor.b});
    // The particles were born in this frame, so the gradient is still at its opaque start.
    EXPECT_FLOAT_EQ(q.color.a, 1.0f);
  }
  EXPECT_EQ(seen.size(), 2u);
  RunFrames(world, 30);
  for (const Particle& q : p.Particles()) {
    // Thirty frames are half of the 1 s lifetime, and alpha is halfway from 1 to 0. The gradient
    // is white throughout, so the tint leaves the picked red as it was.
    EXPECT_NEAR(q.color.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(q.color.r, q.startColor.r);
  }
}

TEST(ParticleLook, StartRotationIsRandomAndSpinAddsUp) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.startRotation = FloatRange(0, 360);
  p.angularVelocity = 90;
  p.Emit(100);
  std::vector<float> start;
  for (const Particle& q : p.Particles()) {
    EXPECT_GE(q.rotation, 0.0f);
    EXPECT_LE(q.rotation, 360.0f);
    start.push_back(q.rotation);
  }
  // With 100 draws from a full turn, a spread of less than half of it would mean the rotation is
  // hardly random.
  EXPECT_GT(*std::max_element(start.begin(), start.end()) - *std::min_element(start.begin(), start.end()), 180.0f);
  RunFrames(world, 60);
  // Matching by index works because no particle is added or dies during this second. The angle is
  // not wrapped: 300 becomes 390.
  for (size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(p.Particles()[i].rotation, start[i] + 90, 1e-2f);
}

TEST(ParticleLimits, NeverHoldsMoreThanMaxParticles) {
  World world;
  ParticleSystem& p = Quiet(world, "p");
  p.maxParticles = 12;
  // Asks for 50 at once, so the limit has to cut into a single burst and not just block later
  // ones.
  p.bursts = {ParticleBurst{0, 50}};
  p.Play();
  world.RunFrame();
  EXPECT_EQ(p.ParticleCount(), 12);
}

// Plays one burst in a fresh world with the given seed and returns the positions after 20 frames,
// copied out because the world ends with the call. The random speeds make the positions depend on
// the seed.
std::vector<Vector3> ConfettiPositions(std::uint64_t seed) {
  WorldOptions options;
  options.seed = seed;
  World world(std::move(options));
  ParticleSystem& p = Quiet(world, "p");
  p.startSpeed = FloatRange(2, 6);
  p.gravityModifier = 0.5f;
  p.bursts = {ParticleBurst{0, 20}};
  p.Play();
  RunFrames(world, 20);
  std::vector<Vector3> out;
  for (const Particle& q : p.Particles()) out.push_back(q.position);
  return out;
}

TEST(ParticleRandom, ComesFromTheSeededStreamSoEqualRunsGiveEqualParticles) {
  // Exact equality is intended: the same seed must repeat the run bit for bit.
  EXPECT_EQ(ConfettiPositions(7), ConfettiPositions(7));
  // Guards the check above against passing merely because the seed is ignored.
  EXPECT_NE(ConfettiPositions(7), ConfettiPositions(8));
}

}  // namespace
}  // namespace Engine
