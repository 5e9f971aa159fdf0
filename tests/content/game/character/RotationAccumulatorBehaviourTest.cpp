// The roll counter on a small fixture: pitch samples set by hand, one per frame, read through the
// engine's own Euler decomposition.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/character/RotationAccumulatorBehaviour.h"

namespace {

using Game::Scripts::Behaviours::RotationAccumulatorBehaviour;

struct Counter {
  Engine::World world;
  Engine::SceneObject& node = world.CreateObject("Spun");
  RotationAccumulatorBehaviour* rolls = nullptr;
  int raised = 0;

  // Enabled at the node's current pitch.
  void Enable() {
    if (!rolls) {
      rolls = &node.AddComponent<RotationAccumulatorBehaviour>();
      RotationAccumulatorBehaviour::CompletedRoll.Subscribe([this](RotationAccumulatorBehaviour& r) {
        EXPECT_EQ(&r, rolls);
        ++raised;
      });
    } else {
      rolls->SetEnabled(true);
    }
  }
  void Frame(const Engine::Quaternion& rotation) {
    node.GetTransform().SetLocalRotation(rotation);
    world.RunFrame();
  }
};

TEST(RollCounter, SumsOnlyIncreasesAndCountsARollEveryFullTurn) {
  Counter c;
  c.node.GetTransform().SetLocalEulerAngles({0, 0, 0});
  c.Enable();
  struct Sample {
    float pitch;
    float sum;
    int rolls;
  };
  // 350 after 30 is a wrap up through 0: a large increase. 300 after 350 is a decrease.
  const std::vector<Sample> samples = {{60, 60, 0}, {90, 90, 0}, {30, 90, 0}, {350, 0, 1}, {300, 0, 1}, {330, 30, 1}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.pitch);
    c.Frame(Engine::Euler(s.pitch, 0, 0));
    EXPECT_NEAR(c.rolls->AccumulatedRotation(), s.sum, 1e-2f);
    EXPECT_EQ(c.rolls->Rolls(), s.rolls);
  }
  EXPECT_EQ(c.raised, 1);
}

TEST(RollCounter, CountsOnlyWhileEnabledAndNeverResetsItsRolls) {
  Counter c;
  c.Enable();
  c.Frame(Engine::Euler(30, 0, 0));
  c.Frame(Engine::Euler(350, 0, 0));  // +320
  EXPECT_NEAR(c.rolls->AccumulatedRotation(), 350, 1e-2f);
  c.Frame(Engine::Euler(1, 0, 0));
  c.Frame(Engine::Euler(359, 0, 0));  // +358: a roll
  ASSERT_EQ(c.rolls->Rolls(), 1);

  c.rolls->SetEnabled(false);
  c.Frame(Engine::Euler(10, 0, 0));
  c.Frame(Engine::Euler(350, 0, 0));
  c.Frame(Engine::Euler(5, 0, 0));
  EXPECT_EQ(c.rolls->Rolls(), 1) << "disabled: nothing is summed";

  // Enabling again starts the sum from the pitch seen then; the count stays.
  c.Frame(Engine::Euler(80, 0, 0));
  c.rolls->SetEnabled(true);
  EXPECT_EQ(c.rolls->AccumulatedRotation(), 0.0f);
  c.Frame(Engine::Euler(85, 0, 0));
  EXPECT_NEAR(c.rolls->AccumulatedRotation(), 5, 1e-2f);
  EXPECT_EQ(c.rolls->Rolls(), 1);
}

// A node turned steadily about world right, as the spun body is, in 4 degree steps (never onto a
// multiple of 90, where the decomposition's own rounding decides which side of a wrap it reads). The
// decomposition reads the half turn as a jump from near 0 to near 360, so a node facing forward
// counts its first roll after half a turn and then one per turn; one facing back counts its first
// after a quarter (the very first sample already reads as a wrap upwards) and settles into one per
// turn from the second.
TEST(RollCounter, SteadyTurnAboutWorldRightCountsRollsWhereTheDecompositionWraps) {
  struct Case {
    float yaw;
    std::vector<float> rollAt;  // degrees turned when each roll is counted
  };
  for (const Case& k : {Case{0, {181, 541, 901}}, Case{180, {93, 361, 721}}}) {
    SCOPED_TRACE(k.yaw);
    Counter c;
    const Engine::Quaternion facing = Engine::Euler(0, k.yaw, 0);
    c.node.GetTransform().SetLocalRotation(facing);
    c.Enable();
    std::vector<float> rollAngles;
    for (float turned = 1; turned <= 1000; turned += 4) {
      c.Frame(Engine::AngleAxis(turned, {1, 0, 0}) * facing);
      if (static_cast<int>(rollAngles.size()) < c.rolls->Rolls()) rollAngles.push_back(turned);
    }
    ASSERT_EQ(rollAngles.size(), k.rollAt.size());
    for (std::size_t i = 0; i < rollAngles.size(); ++i) EXPECT_NEAR(rollAngles[i], k.rollAt[i], 0.5f) << i;
  }
}

}  // namespace
