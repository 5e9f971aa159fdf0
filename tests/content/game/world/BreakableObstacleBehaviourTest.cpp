// Breaking and restoring an obstacle of the stack through the real physics.
#include <vector>

#include "engine/core/Random.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using WorldTest::BreakableObstacleBehaviour;

// Breaks a plank by letting bones touch it in the running physics, then checks the kicks, the
// restored state and the disposal. The fixture adds a ground point at the origin, which the bones
// receive and from which the explosion is measured. A test initialises the plank, places bones on
// it, counts its Broken event and runs frames until that fires. The expected kicks come from
// ExpectedKick, which repeats the explosion's arithmetic on a copy of the same random stream, so
// the order of draws is part of what is tested.
class BreakableObstacle : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first because the lines below already use its world.
    WorldFixture::SetUp();
    groundPoint = &World().CreateObject("GroundPoint");
    groundPoint->GetTransform().SetPosition({0, 0, 0});
  }
  Engine::SceneObject* groundPoint = nullptr;
};

// The velocity change one explosion gives a resting piece of 1 kg, drawing from `random` in
// the order the obstacle does.
Vector3 ExpectedKick(Engine::RandomStream& random, const BreakableObstacleBehaviour& obstacle, const Vector3& centre,
                     const Engine::Transform& ground) {
  // Each draw has its own statement because C++ leaves the order of calls inside one expression
  // largely open, and swapped draws would give other numbers from the same stream.
  const float r1 = random.Range(-1.0f, 1.0f);
  const float r2 = random.Range(-0.5f, 0.5f);
  const float f = random.Range(obstacle.force, 5.0f * obstacle.force);
  // The explosion sits one unit below the ground point, at y = -1 here, shifted by up to 1 along
  // its forward axis and up to 0.5 along its right axis.
  const Vector3 point = ground.Position() - ground.Up() + ground.Forward() * r1 + ground.Right() * r2;
  // Falls linearly from 1 at the explosion to 0 at the radius: a distance of half the radius gives
  // 0.5. It is not clamped, so a centre beyond the radius would get a negative factor.
  const float falloff = 1.0f - glm::length(centre - point) / obstacle.radius;
  // The direction is taken from a point 0.01 lower than the one used for the falloff, which tilts
  // the kick slightly upwards.
  const Vector3 direction = glm::normalize(centre - (point - Vector3(0, 0.01f, 0)));
  return direction * (f * falloff);
}

TEST_F(BreakableObstacle, TwoContactsInOneStepBreakItTwiceAndKickEveryPieceTwice) {
  auto& plank = MakePlank({0, 2, 0});
  plank.Initialize();
  MakeBone({-1, 2, 0}, *groundPoint);
  MakeBone({1, 2, 0}, *groundPoint);

  std::vector<Vector3> centres;
  // Read before the break, since the pieces move once they are kicked.
  for (const auto& piece : plank.brokenPieces) centres.push_back(piece->GetTransform().Position());
  // This is a copy of the stream at its present state, so drawing from it later repeats the
  // obstacle's numbers without advancing the real stream. It must be taken before the first
  // contact.
  Engine::RandomStream replay = Engine::Random::Stream("game");

  int broken = 0;
  std::vector<std::uint64_t> steps;
  std::vector<Vector3> velocities;
  plank.Broken.Subscribe([&] {
    ++broken;
    steps.push_back(physics->StepCount());
    // The velocities are read inside the second event, when both kicks are in and no later step
    // has changed them.
    if (broken == 2)
      for (const auto& piece : plank.brokenPieces) velocities.push_back(piece->LinearVelocity());
  });
  ASSERT_TRUE(RunUntil([&] { return broken > 0; }, 10));
  ASSERT_EQ(broken, 2);
  EXPECT_EQ(steps[0], steps[1]) << "both contacts come from one step";

  std::vector<Vector3> expected(centres.size(), Vector3(0));
  // Passes are outside and pieces inside because the first break draws for all the pieces before
  // the second break draws at all. With n pieces, piece i of the second pass starts after 3 * (n +
  // i) draws.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < centres.size(); ++i)
      expected[i] += ExpectedKick(replay, plank, centres[i], groundPoint->GetTransform());
  ASSERT_EQ(velocities.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(velocities[i].x, expected[i].x, 1e-4f) << "piece " << i;
    EXPECT_NEAR(velocities[i].y, expected[i].y, 1e-4f) << "piece " << i;
    EXPECT_NEAR(velocities[i].z, expected[i].z, 1e-4f) << "piece " << i;
  }

  EXPECT_FALSE(plank.BoundingBox()->Enabled());
  EXPECT_FALSE(plank.body->IsKinematic());
  EXPECT_FALSE(plank.unbrokenObstacle->ActiveSelf());
  EXPECT_TRUE(plank.brokenObstacle->ActiveSelf());
  for (const auto& piece : plank.brokenPieces) {
    EXPECT_EQ(piece->GetTransform().Parent(), nullptr) << "a piece leaves its container";
    EXPECT_FALSE(piece->IsKinematic());
  }
}

TEST_F(BreakableObstacle, RestorePutsTheObstacleAndEveryPieceBackIntact) {
  auto& plank = MakePlank({0, 2, 0});
  plank.Initialize();
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
  for (const auto& piece : plank.brokenPieces) {
    positions.push_back(piece->GetTransform().Position());
    rotations.push_back(piece->GetTransform().Rotation());
  }
  auto& bone = MakeBone({0, 2, 0}, *groundPoint);
  int broken = 0;
  plank.Broken.Subscribe([&] { ++broken; });
  ASSERT_TRUE(RunUntil([&] { return broken == 1; }, 10));
  // Moved far above so that the bone can't touch the plank or its pieces again during the next
  // frames and during the restore.
  bone.Owner().GetTransform().SetPosition({0, 50, 0});
  RunFrames(30);
  // These two checks make sure there is something to undo; without real movement the comparisons
  // after Restore would pass for nothing.
  ASSERT_GT(glm::length(plank.brokenPieces[0]->GetTransform().Position() - positions[0]), 0.1f) << "the pieces flew";
  ASSERT_LT(plank.GetTransform().Position().y, 1.9f) << "the obstacle's own body fell";

  plank.Restore();
  EXPECT_NEAR(glm::length(plank.GetTransform().Position() - Vector3(0, 2, 0)), 0.0f, 1e-5f);
  EXPECT_TRUE(plank.BoundingBox()->Enabled());
  EXPECT_TRUE(plank.body->IsKinematic());
  EXPECT_TRUE(plank.unbrokenObstacle->ActiveSelf());
  EXPECT_FALSE(plank.brokenObstacle->ActiveSelf());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const auto& t = plank.brokenPieces[i]->GetTransform();
    EXPECT_NEAR(glm::length(t.Position() - positions[i]), 0.0f, 1e-5f) << "piece " << i;
    EXPECT_LT(Engine::AngleBetween(t.Rotation(), rotations[i]), 0.01f) << "piece " << i;
    EXPECT_EQ(t.Parent(), &plank.brokenObstacle->GetTransform());
    EXPECT_TRUE(plank.brokenPieces[i]->IsKinematic());
  }
  // A body left under gravity would have dropped measurably in ten frames, so this catches a
  // restore that moves the plank back but leaves it falling.
  RunFrames(10);
  EXPECT_NEAR(glm::length(plank.GetTransform().Position() - Vector3(0, 2, 0)), 0.0f, 1e-5f) << "it stays put";

  // Intact again: the next hit breaks it as the first did.
  bone.Owner().GetTransform().SetPosition({0.5f, 2, 0});
  ASSERT_TRUE(RunUntil([&] { return broken == 2; }, 10));
  EXPECT_FALSE(plank.brokenPieces[0]->IsKinematic());
}

TEST_F(BreakableObstacle, DisposeDestroysDetachedPiecesWithTheOthers) {
  auto& plank = MakePlank({0, 2, 0});
  plank.Initialize();
  MakeBone({0, 2, 0}, *groundPoint);
  int broken = 0;
  plank.Broken.Subscribe([&] { ++broken; });
  ASSERT_TRUE(RunUntil([&] { return broken == 1; }, 10));
  // The handles are copied so that they can be asked after the dispose, whatever becomes of the
  // obstacle's own list.
  std::vector<Engine::Handle<Engine::RigidBody>> pieces = plank.brokenPieces;
  plank.Dispose();
  EXPECT_TRUE(plank.unbrokenObstacle->ActiveSelf());
  EXPECT_FALSE(plank.brokenObstacle->ActiveSelf());
  // The check waits one frame, so it does not demand that the pieces vanish within the Dispose
  // call itself.
  RunFrames(1);
  for (const auto& piece : pieces) EXPECT_FALSE(piece.Exists());
}

}  // namespace
