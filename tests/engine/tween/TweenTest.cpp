// The static facade: it reaches the bound manager, and says clearly when there is none.
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(TweenFacade, ReachesTheBoundManagerUntilThatManagerGoes) {
  float value = 0.0f;
  {
    Tweening::TweenManager manager;
    Tween::Bind(&manager);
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
    EXPECT_EQ(Tween::Bound(), &manager);
  }
  EXPECT_EQ(Tween::Bound(), nullptr);
}

TEST(TweenFacadeDeathTest, AssertsWithAHintWhenNoManagerIsBound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Tween::Bind(nullptr);
  EXPECT_DEATH(Tween::Sequence(), "No tween manager bound");
}

}  // namespace
}  // namespace Engine
