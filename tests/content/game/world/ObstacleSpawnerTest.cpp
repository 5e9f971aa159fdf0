// The stack the spawner builds for each earning level, from the content's three tier templates.
#include <algorithm>
#include <stdexcept>

#include "content/levels/ObstacleTemplates.h"
#include "engine/assets/Assets.h"
#include "game/world/ObstacleSpawner.h"
#include "content/game/world/WorldTestSupport.h"

namespace {

using Game::Scripts::Behaviours::ObstacleSpawner;

// Puts one spawner into the fixture's world and fills its prefab list in the order of
// OBSTACLE_TEMPLATES, so the index of a prefab is its tier. The tests set the earning level on the
// inherited upgrade controller and then call GenerateObstacles.
class ObstacleSpawning : public WorldTest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Content::Levels::RegisterObstacleTemplates();
    auto& node = World().CreateObject("Spawner");
    // Away from the origin, so local and world positions differ: the stack checks below expect the
    // first obstacle at local height 0, not at world height 0.
    node.GetTransform().SetPosition({1, 2, 16});
    spawner = &node.AddComponent<ObstacleSpawner>();
    for (const char* address : Content::Levels::OBSTACLE_TEMPLATES) spawner->_obstaclePrefabs.push_back({address});
  }
  ObstacleSpawner* spawner = nullptr;
};

// Levels 0 to 2 use tier 0 and grow by 4, levels 3 to 5 use tier 1 and grow by 3. From level 6 on
// the tier stays 2 and the count gains 3 at every third level: 3 at 6, 6 at 9, 9 at 12.
TEST(ObstacleTable, TierAndCountFollowTheEarningLevel) {
  const int tiers[13] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
  const int counts[13] = {6, 10, 14, 6, 9, 12, 3, 3, 3, 6, 6, 6, 9};
  for (int e = 0; e <= 12; ++e) {
    EXPECT_EQ(ObstacleSpawner::TierFor(e), tiers[e]) << "E = " << e;
    EXPECT_EQ(ObstacleSpawner::CountFor(e), counts[e]) << "E = " << e;
  }
}

TEST_F(ObstacleSpawning, BuildsTheTableStackEachOnTopOfTheOneBelow) {
  struct Case {
    int earning, tier, count;
  };
  for (const Case c : {Case{0, 0, 6}, Case{5, 1, 12}, Case{6, 2, 3}, Case{12, 2, 9}}) {
    // The spawner takes the level from the controller at each call, so one spawner serves all the
    // cases.
    upgrades->earning = c.earning;
    const auto stack = spawner->GenerateObstacles();
    ASSERT_EQ(static_cast<int>(stack.size()), c.count) << "E = " << c.earning;
    // The tier shows in the template each obstacle was made from.
    auto* reference = Engine::AssetSystem::Of(World()).Instantiate(Content::Levels::OBSTACLE_TEMPLATES[static_cast<std::size_t>(c.tier)]);
    ASSERT_NE(reference, nullptr);
    // Running sum of the heights so far: the first obstacle sits at 0, the second at the height of
    // the first, and so on.
    float expectedY = 0;
    for (int i = 0; i < c.count; ++i) {
      auto* obstacle = stack[static_cast<std::size_t>(i)];
      EXPECT_EQ(obstacle->Owner().Name(), reference->Name()) << "E = " << c.earning << ", obstacle " << i;
      EXPECT_EQ(obstacle->GetTransform().Parent(), &spawner->GetTransform());
      EXPECT_NEAR(obstacle->GetTransform().LocalPosition().y, expectedY, 1e-4f) << "E = " << c.earning << ", obstacle " << i;
      EXPECT_NEAR(obstacle->GetTransform().LocalPosition().x, 0.0f, 1e-6f);
      expectedY += obstacle->BoundingBox()->Bounds().Size().y;
    }
    // Bottom first: the bounding boxes touch without overlapping.
    for (int i = 1; i < c.count; ++i)
      EXPECT_NEAR(stack[static_cast<std::size_t>(i)]->BoundingBox()->Bounds().Min().y,
                  stack[static_cast<std::size_t>(i) - 1]->BoundingBox()->Bounds().Max().y, 1e-4f);
    // Clears the reference and the stack before the next case, so two stacks don't stand under the
    // same spawner.
    World().Destroy(*reference);
    for (auto* obstacle : stack) World().Destroy(obstacle->Owner());
    RunFrames(1);
  }
}

TEST_F(ObstacleSpawning, BuildsNoMoreThanTheCapHoldsAtAnyEarningLevel) {
  // Level 2 meets the cap exactly with 14. Level 17 stays below it with 3 + 3 × 3 = 12, and level
  // 18 is the first in tier 2 to pass it, with 15 cut to 14.
  spawner->maxObstacles = 14;
  for (const int earning : {2, 17, 18, 60, 100000, 2147483647}) {
    upgrades->earning = earning;
    const auto stack = spawner->GenerateObstacles();
    const int expected = std::min(ObstacleSpawner::CountFor(earning), 14);
    EXPECT_EQ(static_cast<int>(stack.size()), expected) << "E = " << earning;
    for (auto* obstacle : stack) World().Destroy(obstacle->Owner());
    RunFrames(1);
  }
  // (2147483647 - 6) / 3 rounds down to 715827880, and three times that plus 3 is 2147483643,
  // which still fits an int.
  EXPECT_EQ(ObstacleSpawner::CountFor(2147483647), 2147483643) << "the formula itself is not capped";
}

TEST_F(ObstacleSpawning, TheThreeTiersDiffer) {
  float heights[3];
  for (int tier = 0; tier < 3; ++tier) {
    auto* obstacle = Engine::AssetSystem::Of(World()).Instantiate(Content::Levels::OBSTACLE_TEMPLATES[static_cast<std::size_t>(tier)]);
    ASSERT_NE(obstacle, nullptr);
    auto* breakable = obstacle->GetComponent<WorldTest::BreakableObstacleBehaviour>();
    ASSERT_NE(breakable, nullptr);
    EXPECT_GE(breakable->brokenPieces.size(), 3u);
    EXPECT_GT(breakable->force, 0.0f);
    EXPECT_GT(breakable->radius, 0.0f);
    // Wide enough to be hit from every launch height.
    EXPECT_GE(breakable->BoundingBox()->Bounds().Size().x, 4.0f);
    EXPECT_GE(breakable->BoundingBox()->Bounds().Size().z, 4.0f);
    heights[tier] = breakable->BoundingBox()->Bounds().Size().y;
  }
  EXPECT_LT(heights[0], heights[1]);
  EXPECT_LT(heights[1], heights[2]);
}

// With one template left, level 3 asks for index 1. The error has to come before the first child
// is made, or a partial stack would stay under the spawner.
TEST_F(ObstacleSpawning, TooFewTemplatesForTheTierIsAnIndexErrorAndBuildsNothing) {
  spawner->_obstaclePrefabs.resize(1);
  upgrades->earning = 3;
  EXPECT_THROW(spawner->GenerateObstacles(), std::out_of_range);
  EXPECT_EQ(spawner->GetTransform().ChildCount(), 0);
  upgrades->earning = 2;
  EXPECT_EQ(spawner->GenerateObstacles().size(), 14u) << "tier 0 still builds";
}

}  // namespace
