// The static facade: it reaches the current world's tweens, and says clearly when there are none.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {
namespace {

TEST(TweenFacade, ReachesTheCurrentWorldsTweens) {
  float value = 0.0f;
  World world;
  Tweening::TweenManager& manager = world.AddSystem<TweenSystem>().Manager();
  int owner = 0;
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)  // T from `end`
      .SetEase(Ease::Linear)
      .SetTarget(&owner);
  auto sequence = Tween::Sequence().AppendInterval(1.0);
  EXPECT_EQ(manager.ActiveCount(), 2u);
  manager.Advance(0.5, 0.5);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(Tween::CompleteAll(&owner), 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Tween::KillAll(), 1);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST(TweenFacadeDeathTest, AssertsWithAHintWithoutAWorldThatRunsTweens) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Tween::Sequence(), "No tween manager in the current world");
  World world;
  EXPECT_DEATH(Tween::Sequence(), "No tween manager in the current world");
}

}  // namespace
}  // namespace Engine
