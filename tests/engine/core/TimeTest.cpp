// The clocks of a frame: scaled delta capped at a third of a second, the 0.02 s physics step
// driven by scaled time, the step length read inside a step, and stopwatches on the engine clock.
#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

struct DeltaCase {
  double frameLength;
  double timeScale;
  double expectedDelta;
};

// The cap applies to the product, not to the frame length: 0.2 s at scale 2 makes 0.4 s and is cut
// to a third, while 0.3 s at scale 1 stays below it and passes unchanged.
const DeltaCase DELTA_CASES[] = {
    {1.0 / 60.0, 1, 1.0 / 60.0},
    {0.1, 0.5, 0.05},
    {0.5, 0, 0},
    {1.0, 1, 1.0 / 3.0},   // a long stall is capped
    {0.2, 2, 1.0 / 3.0},   // so is a fast-forwarded frame
    {0.3, 1, 0.3},
};

TEST(FrameTime, ScaledDeltaIsUnscaledTimesTheScaleCappedAtAThirdOfASecond) {
  for (const auto& c : DELTA_CASES) {
    SCOPED_TRACE(testing::Message() << c.frameLength << " s at scale " << c.timeScale);
    Journal j;
    // Each case gets a world of its own, so the clocks start from zero and the totals below are
    // exactly three frames' worth.
    World world(ClockedAt(c.frameLength));
    Time::SetTimeScale(c.timeScale);
    Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
    RunFrames(world, 3);
    EXPECT_DOUBLE_EQ(Time::DeltaTime(), c.expectedDelta);
    EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), c.frameLength);
    // Scaled time adds up the capped deltas, unscaled time the full ones: three stalls of 1 s give
    // 1 s here and 3 s below. The small tolerance covers the rounding of the additions.
    EXPECT_NEAR(Time::TimeSinceStart(), 3 * c.expectedDelta, 1e-12);
    EXPECT_NEAR(Time::UnscaledTime(), 3 * c.frameLength, 1e-12);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 3 * c.frameLength, 1e-12);
    ASSERT_EQ(spy.frameDeltas.size(), 3u);
    EXPECT_DOUBLE_EQ(spy.frameDeltas.back(), c.expectedDelta) << "what a frame callback reads";
    EXPECT_EQ(Time::FrameCount(), 3u);
  }
}

TEST(FrameTime, NegativeTimeScalesReadAsZero) {
  World world;
  // The scale is not put back afterwards; the tests that follow count on a new world starting at
  // scale 1.
  Time::SetTimeScale(-2);
  EXPECT_EQ(Time::TimeScale(), 0);
}

// Six frames of 1/60 s make 0.1 s, which is five steps of 0.02 s. Looking at each of 100 windows,
// and not just at the total of 500, shows that the remainder carried from frame to frame neither
// loses nor adds a step over ten seconds.
TEST(PhysicsSteps, FiveStepsInEverySixFramesAt60Hz) {
  Journal j;
  World world(ClockedAt(1.0 / 60.0));
  Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
  std::vector<int> perWindow;
  for (int window = 0; window < 100; ++window) {
    const int before = spy.physicsSteps;
    RunFrames(world, 6);
    perWindow.push_back(spy.physicsSteps - before);
  }
  EXPECT_EQ(perWindow, std::vector<int>(100, 5));
  EXPECT_EQ(world.TimeData().physicsStepCount, 500u);
}

TEST(PhysicsSteps, NoneWhileTimeStandsStill) {
  Journal j;
  World world(ClockedAt(1.0 / 60.0));
  auto& system = world.AddSystem<SpySystem>(j);
  Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
  Time::SetTimeScale(0);
  RunFrames(world, 120);
  EXPECT_EQ(spy.physicsSteps, 0);
  EXPECT_TRUE(system.steps.empty());
  EXPECT_EQ(spy.frames, 120) << "frames go on";
  Time::SetTimeScale(1);
  // The 120 frames at scale 0 must leave no backlog: once time runs again, six frames give the
  // usual five steps.
  RunFrames(world, 6);
  EXPECT_EQ(spy.physicsSteps, 5);
}

// Steps follow the scaled and capped delta. One frame of 1 s is cut to 0.333 s, which holds 16
// steps (0.32 s) and leaves the rest over.
TEST(PhysicsSteps, FollowScaledTimeIncludingTheCap) {
  struct Case {
    double frameLength, timeScale;
    int frames, expectedSteps;
  };
  const Case cases[] = {
      {1.0 / 60.0, 0.5, 12, 5},  // 0.1 s of scaled time
      {1.0 / 60.0, 2, 3, 5},     // 0.1 s
      {1.0, 1, 1, 16},           // capped to 1/3 s: 16 whole steps
      {0.02, 1, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameLength << " s at scale " << c.timeScale);
    Journal j;
    World world(ClockedAt(c.frameLength));
    Time::SetTimeScale(c.timeScale);
    Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
    RunFrames(world, c.frames);
    EXPECT_EQ(spy.physicsSteps, c.expectedSteps);
  }
}

TEST(PhysicsSteps, DeltaReadsTheStepLengthInsideAStep) {
  Journal j;
  World world(ClockedAt(1.0 / 60.0));
  Spy& spy = world.CreateObject("s").AddComponent<Spy>(j, "s", true, false);
  Time::SetTimeScale(0.5);
  // Twelve frames at half speed make 0.1 s of scaled time, enough for five steps.
  RunFrames(world, 12);
  // Without this the loop over the step deltas would pass on an empty list.
  ASSERT_FALSE(spy.stepDeltas.empty());
  // The scale changes how often steps come, not how long they are: inside a step the delta stays
  // 0.02, while a frame reads 1/60 * 0.5 = 1/120.
  for (double d : spy.stepDeltas) EXPECT_DOUBLE_EQ(d, 0.02);
  for (double d : spy.frameDeltas) EXPECT_DOUBLE_EQ(d, 1.0 / 120.0);
  EXPECT_DOUBLE_EQ(Time::FixedDeltaTime(), 0.02);
}

TEST(Stopwatch, RunsOnTheEngineClock) {
  // Quarter seconds are exact in binary, so the sums below have no rounding error.
  World world(ClockedAt(0.25));
  Stopwatch watch;
  EXPECT_FALSE(watch.IsRunning());
  watch.Start();
  RunFrames(world, 2);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.5);
  watch.Stop();
  RunFrames(world, 2);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.5) << "stopped: no more time";
  watch.Start();
  world.RunFrame();
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.75) << "resumed: adds up";
  // Drops the 0.75 s collected so far and keeps running, so the next frame alone gives 0.25.
  watch.Restart();
  world.RunFrame();
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.25);
  Time::SetTimeScale(0);
  world.RunFrame();
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.5) << "real time ignores the time scale";
  watch.Reset();
  EXPECT_EQ(watch.ElapsedSeconds(), 0);
  EXPECT_FALSE(watch.IsRunning());
}

}  // namespace
}  // namespace Engine::Testing
