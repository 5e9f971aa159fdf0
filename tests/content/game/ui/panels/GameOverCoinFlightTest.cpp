// The coin flight on its own: a small element of three coins on a canvas, flown to a target.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/ui/panels/MovingCoinsElement.h"

#include <gtest/gtest.h>

namespace {

// Builds three coins under an element on a canvas, with a separate target, and drives them by
// running frames of a bare runtime. Each test calls Start itself rather than relying on SetUp,
// because the screen size is chosen per test and fields may be changed before the flight begins.
// The coins pointer refers to a component in the runtime's world, so it is of no use before Start
// or after TearDown.
class CoinFlight : public ::testing::Test {
 protected:
  void Start(int width = 1080, int height = 1920) {
    Engine::RuntimeOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    runtime = Engine::Runtime::Create(std::move(options));
    ASSERT_TRUE(runtime);
    Engine::World& world = runtime->GetWorld();
    world.Build([&] {
      auto& canvas = Engine::UI::Canvas::Create(world, "Canvas");
      auto& origin = Engine::UI::UiRect::Create(world, "Flight", &canvas.GetTransform());
      origin.Place({0.5f, 0.5f}, {0, 0}, {0, 200});
      coins = &origin.Owner().AddComponent<MovingCoinsElement>();
      for (int i = 0; i < 3; ++i) {
        auto& coin = Engine::UI::UiRect::Create(world, "Coin" + std::to_string(i), &origin.GetTransform());
        coin.Place({0.5f, 0.5f}, {60, 60});
        // A rotation other than zero makes it visible whether a later flight restores the authored
        // angle or merely resets it.
        coin.GetTransform().SetLocalEulerAngles({0, 0, 30});
        coins->_coinList.emplace_back(&coin.Owner());
      }
      auto& target = Engine::UI::UiRect::Create(world, "Target", &canvas.GetTransform());
      target.Place({0, 1}, {0, 0}, {110, -110});
      coins->Target = &target.Owner();
    });
    // With an expansion of 0.3 s, the tests that wait 0.2 s are still inside the burst and the one
    // that waits 0.35 s is just past it. Changing these durations means revisiting those waits.
    coins->_expandDuration = 0.3f;
    coins->_shrinkDuration = 0.4f;
    coins->_useShrinkDelay = true;
    coins->_shrinkDelay = 0.3f;
    coins->Initialize();
  }
  void TearDown() override { runtime.reset(); }
  Engine::World& World() { return runtime->GetWorld(); }
  void RunFor(double seconds) {
    // The small slack keeps rounding in the summed frame times from costing one extra frame.
    const double end = World().TimeData().time + seconds;
    while (World().TimeData().time < end - 1e-9) World().RunFrame();
  }
  Engine::Vector3 CoinPosition(int i) { return coins->_coinList[static_cast<size_t>(i)]->GetTransform().Position(); }

  std::unique_ptr<Engine::Runtime> runtime;
  MovingCoinsElement* coins = nullptr;
};

TEST_F(CoinFlight, IgnoresASecondPlayWhileFlying) {
  Start();
  int first = 0, last = 0, lateFirst = 0, lateLast = 0;
  coins->Play([&] { ++first; }, [&] { ++last; });
  RunFor(0.2);
  // This call comes 0.2 s into the first flight. It is dropped rather than queued: its callbacks
  // stay at zero even after the first flight has ended.
  coins->Play([&] { ++lateFirst; }, [&] { ++lateLast; });
  RunFor(2.0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(lateFirst, 0);
  EXPECT_EQ(lateLast, 0);
  EXPECT_FALSE(coins->AnimationInProgress());
}

TEST_F(CoinFlight, RaisesOneFirstOneLastAndAnArrivalForEveryCoinBetween) {
  Start();
  std::vector<std::string> events;
  // The events belong to the class, not to one element, so a subscriber hears them without holding
  // the instance.
  MovingCoinsElement::FirstCoinReachedTarget.Subscribe([&] { events.push_back("first"); });
  MovingCoinsElement::CoinReachedTarget.Subscribe([&] { events.push_back("coin"); });
  MovingCoinsElement::LastCoinReachedTarget.Subscribe([&] { events.push_back("last"); });
  coins->Play({}, {});
  RunFor(2.0);
  // Three coins give exactly three events: the first and last coins raise their own event in place
  // of the per-coin one, not in addition to it.
  EXPECT_EQ(events, (std::vector<std::string>{"first", "coin", "last"}));
  const Engine::Vector3 target = coins->Target->GetTransform().Position();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(CoinPosition(i) - target), 0.0f, 0.01f) << i;
}

// The burst is a circle whose radius follows the screen width in pixels, on both axes.
TEST_F(CoinFlight, BurstsWithinItsRadiusOfTheScreenWidth) {
  Start(540, 960);
  coins->_expandRadius = 0.2f;
  const Engine::Vector3 origin = coins->GetTransform().Position();
  bool expanded = false;
  // Calling Expand directly leaves out the shrink towards the target, so the coins can be measured
  // where the burst put them.
  coins->Expand([&] { expanded = true; });
  RunFor(0.35);
  ASSERT_TRUE(expanded);
  for (int i = 0; i < 3; ++i) {
    const float distance = glm::length(Engine::Vector2(CoinPosition(i) - origin));
    // The radius is 0.2 x 540 = 108 pixels, and each coin lands between half of it and all of it,
    // 54 to 108. Taken from the height of 960 it would be 192, and the range 96 to 192.
    EXPECT_GE(distance, 0.5f * 0.2f * 540 - 0.01f) << i;
    EXPECT_LE(distance, 1.0f * 0.2f * 540 + 0.01f) << i;
  }
}

TEST_F(CoinFlight, ASecondFlightStartsAgainFromTheElementWithTheFirstRotation) {
  Start();
  int lasts = 0;
  coins->Play({}, [&] { ++lasts; });
  RunFor(2.0);
  ASSERT_EQ(lasts, 1);
  EXPECT_FALSE(coins->_coinList[0]->ActiveSelf());  // arrived coins merge into the counter

  coins->Play({}, [&] { ++lasts; });
  // No frame runs between Play and these checks, so the reset of activity, position and rotation
  // has to happen inside the call itself.
  const Engine::Vector3 origin = coins->GetTransform().Position();
  for (int i = 0; i < 3; ++i) {
    const auto& coin = coins->_coinList[static_cast<size_t>(i)];
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_NEAR(glm::length(CoinPosition(i) - origin), 0.0f, 0.01f) << i;
    EXPECT_NEAR(coin->GetTransform().LocalEulerAngles().z, 30.0f, 0.01f) << i;
  }
  RunFor(2.0);
  EXPECT_EQ(lasts, 2);
}

}  // namespace
