// Delayed calls in game time: after the given scaled time, on a later frame even for zero, hosted
// by the scene's controller.
#include "game/frame/CoroutineController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "support/FrameLoop.h"

namespace Game::Scripts::Controllers {
namespace {

using Engine::Testing::ClockedAt;
using Engine::Testing::Journal;
using Engine::Testing::Spy;

// Half a second of game time at half speed takes 1.0 s of real time, whatever the frame length.
// The call can only land on a frame boundary, so it may be late by less than one frame: with 0.3 s
// frames the fourth ends at 1.2 s, inside the window from 1.0 to 1.3.
TEST(DoAfterGivenTime, HalfASecondAtHalfSpeedFiresAfterOneSecondOfRealTime) {
  for (double frameLength : {1.0 / 60.0, 1.0 / 30.0, 0.007, 0.1, 0.3}) {
    SCOPED_TRACE(testing::Message() << "frames of " << frameLength << " s");
    Engine::World world(ClockedAt(frameLength));
    world.CreateObject("controllers").AddComponent<CoroutineController>();
    Engine::Time::SetTimeScale(0.5);
    world.RunFrame();  // start from the middle of a run
    const double startedAt = Engine::Time::RealtimeSinceStartup();
    // Minus one marks a call that has not fired. If it never fires, the value stays negative and
    // the lower bound below fails.
    double firedAfter = -1;
    CoroutineController::DoAfterGivenTime(0.5f, [&] { firedAfter = Engine::Time::RealtimeSinceStartup() - startedAt; });
    ::Testing::RunUntil(world, [&] { return firedAfter >= 0; }, 1000);
    EXPECT_GE(firedAfter, 1.0 - 1e-6);
    EXPECT_LT(firedAfter, 1.0 + frameLength) << "on the first frame at which the time has passed";
  }
}

TEST(DoAfterGivenTime, ZeroNeverFiresInsideTheCallThatStartedIt) {
  Journal j;
  Engine::World world;
  world.CreateObject("controllers").AddComponent<CoroutineController>();
  Spy& caller = world.CreateObject("caller").AddComponent<Spy>(j, "caller", true, false);
  std::vector<std::uint64_t> fired;
  // The second frame starts both calls from inside a running frame. The third frame is then the
  // earliest that may run them, which gives the two 3s expected at the end.
  caller.onFrame = [&](Spy&) {
    if (Engine::Time::FrameCount() != 2) return;
    // The call started before the first frame has already added its entry by now, so the check
    // compares sizes instead of asking for an empty list.
    const size_t before = fired.size();
    CoroutineController::DoAfterGivenTime(0, [&] { fired.push_back(Engine::Time::FrameCount()); });
    CoroutineController::DoAfterFrame([&] { fired.push_back(Engine::Time::FrameCount()); });
    EXPECT_EQ(fired.size(), before) << "not inside the call";
  };
  CoroutineController::DoAfterGivenTime(0, [&] { fired.push_back(Engine::Time::FrameCount()); });
  EXPECT_TRUE(fired.empty()) << "not inside the call";
  // Four frames leave one spare after the last expected call, so a call that fired twice would
  // show up in the list.
  Engine::Testing::RunFrames(world, 4);
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{1, 3, 3}));
}

TEST(DoAfterFixedUpdate, WaitsOnePhysicsStepOfGameTime) {
  Engine::World world(ClockedAt(1.0 / 60.0));
  world.CreateObject("controllers").AddComponent<CoroutineController>();
  std::uint64_t firedAt = 0;
  CoroutineController::DoAfterFixedUpdate([&] { firedAt = Engine::Time::FrameCount(); });
  Engine::Testing::RunFrames(world, 3);
  // One frame covers about 0.0167 s, too little for the step, and two cover about 0.0333 s.
  EXPECT_EQ(firedAt, 2u) << "0.02 s have passed by the second 60 Hz frame";
}

TEST(DoAfterGivenTime, WithoutAControllerLogsAnErrorAndDropsTheCall) {
  Engine::World world;
  Engine::ScopedLogCapture log;
  bool called = false;
  CoroutineController::DoAfterGivenTime(0, [&] { called = true; });
  // A zero delay is due on the next frame, so two frames are enough to expose a call that was kept
  // in spite of the error.
  Engine::Testing::RunFrames(world, 2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Sink().Contains("CoroutineController", Engine::LogSeverity::Error));
}

TEST(DoAfterGivenTime, OnAnInactiveControllerLogsAnErrorAndDropsTheCall) {
  Engine::World world;
  Engine::SceneObject& o = world.CreateObject("controllers");
  o.AddComponent<CoroutineController>();
  o.SetActive(false);
  Engine::ScopedLogCapture log;
  bool called = false;
  CoroutineController::DoAfterGivenTime(0, [&] { called = true; });
  // Switched on again before any frame runs: a call that was merely parked, not dropped, would now
  // get its chance to fire.
  o.SetActive(true);
  Engine::Testing::RunFrames(world, 2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(log.Sink().entries.empty());
}

TEST(DoAfterGivenTime, PendingCallsGoWithTheirController) {
  Engine::World world;
  CoroutineController& controller = world.CreateObject("controllers").AddComponent<CoroutineController>();
  int calls = 0;
  CoroutineController::DoAfterGivenTime(0.5f, [&] { ++calls; });
  controller.DoAfterGivenTimeLocal(0.5f, [&] { ++calls; });
  controller.DoAfterGivenTimeLocal(0, nullptr);  // no callback: nothing to call
  world.Destroy(controller.Owner());
  // Long enough for both half-second delays to run out, had either outlived the controller.
  Engine::Testing::RunFrames(world, 60);
  EXPECT_EQ(calls, 0);
}

TEST(DoAfterGivenTimeLocal, RunsOnThatController) {
  Engine::World world;
  CoroutineController& controller = world.CreateObject("controllers").AddComponent<CoroutineController>();
  std::uint64_t firedAt = 0;
  controller.DoAfterGivenTimeLocal(0.1f, [&] { firedAt = Engine::Time::FrameCount(); });
  Engine::Testing::RunFrames(world, 10);
  // Six frames of 1/60 s make exactly 0.1 s, so the call is due on the sixth and not one frame
  // later.
  EXPECT_EQ(firedAt, 6u);
}

}  // namespace
}  // namespace Game::Scripts::Controllers
