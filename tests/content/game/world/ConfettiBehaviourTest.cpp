// The confetti of a completed level.
#include "engine/particles/ParticleSystem.h"
#include "game/world/ConfettiBehaviour.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Behaviours::ConfettiBehaviour;

// Launches confetti from a list of particle systems and checks that listed systems play together
// with their children, while others stay silent. The behaviour is reached through its static
// instance, counts its launches and drops destroyed systems from its list.
class Confetti : public WorldTest::WorldFixture {};

TEST_F(Confetti, LaunchPlaysEverySystemWithItsChildren) {
  auto& confetti = World().CreateObject("Confetti").AddComponent<ConfettiBehaviour>();
  auto& left = World().CreateObject("Left").AddComponent<Engine::ParticleSystem>();
  auto& sparkle = World().CreateObject("Sparkle", &left.GetTransform()).AddComponent<Engine::ParticleSystem>();
  auto& right = World().CreateObject("Right").AddComponent<Engine::ParticleSystem>();
  auto& unlisted = World().CreateObject("Unlisted").AddComponent<Engine::ParticleSystem>();
  // All four get the same burst, so a count of zero on the unlisted one can only mean that it was
  // not started.
  for (auto* system : {&left, &sparkle, &right, &unlisted}) system->bursts = {{0, 20, 1, 0.01f}};
  // The sparkle is left out on purpose: it is a child of the left system and must start through
  // it.
  confetti.particles = {&left, &right};
  EXPECT_EQ(ConfettiBehaviour::Instance(), &confetti);

  confetti.LaunchConfettis();
  EXPECT_TRUE(left.IsPlaying());
  EXPECT_TRUE(sparkle.IsPlaying());
  EXPECT_TRUE(right.IsPlaying());
  EXPECT_FALSE(unlisted.IsPlaying());
  // Particles are counted after a frame has run, since a started system needs time to advance
  // before it emits.
  RunFrames(1);
  EXPECT_GT(left.ParticleCount(), 0);
  EXPECT_EQ(unlisted.ParticleCount(), 0);
  EXPECT_EQ(confetti.Launches(), 1);

  // A system that went with its level is skipped.
  World().Destroy(right.Owner());
  RunFrames(1);
  confetti.LaunchConfettis();
  EXPECT_EQ(confetti.Launches(), 2);
  // The launch also removes the dead entry, leaving one of the two.
  EXPECT_EQ(confetti.particles.size(), 1u);
}

}  // namespace
