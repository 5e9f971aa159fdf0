// Timed routines: each kind of wait resumes on the frame (and in the phase) it belongs to, never
// inside the call that started it; routines stop on request, with their host's deactivation or
// destruction, and an exception inside one is logged instead of leaving the frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "support/FrameLoop.h"

namespace Engine::Testing {
namespace {

// Where and when a routine resumed.
struct Resumed {
  std::uint64_t frame = 0;
  double realtime = 0;
};

// The wait is taken by value, so it lives in the coroutine's own frame until the routine ends.
// `out` is only a reference and must stay valid until the resume writes to it; while it is empty,
// the routine has not resumed.
template <class Wait>
Routine WaitOnce(Wait wait, std::optional<Resumed>& out) {
  co_await std::move(wait);
  out = Resumed{Time::FrameCount(), Time::RealtimeSinceStartup()};
}

// BeforeFirstFrame starts the routine before the world has run any frame. InFrame3 starts it from
// the host's frame callback, so it also shows whether a wait can be served in the very frame that
// began it.
enum class Start { BeforeFirstFrame, InFrame3 };

struct WaitCase {
  const char* name;
  // Builds a fresh routine for the running case, bound to that case's result and flag; both are
  // references, so the routine sees later changes of the flag.
  std::function<Routine(std::optional<Resumed>&, bool& flag)> make;
  double timeScale;
  Start start;
  std::uint64_t expectedFrame;  // 0: never within the test's 200 frames
  int flagFrame = 0;            // the frame (set in its frame callbacks) at which `flag` turns true
};

// Expected frames are the start frame plus the wait. At 60 Hz, half a second of scaled time at
// scale 2 takes 15 frames, so a start in frame 3 resumes in 18; the same wait in real seconds
// takes 30 frames at whatever scale, giving 33. Waits that are already over, such as zero or
// negative seconds, still cost one frame and give 4.
const WaitCase WAIT_CASES[] = {
    {"next frame, before the first", [](auto& o, bool&) { return WaitOnce(NextFrame(), o); }, 1, Start::BeforeFirstFrame, 1},
    {"next frame, in a frame", [](auto& o, bool&) { return WaitOnce(NextFrame(), o); }, 1, Start::InFrame3, 4},
    {"zero seconds", [](auto& o, bool&) { return WaitOnce(WaitSeconds(0), o); }, 1, Start::InFrame3, 4},
    {"negative seconds", [](auto& o, bool&) { return WaitOnce(WaitSeconds(-1), o); }, 1, Start::InFrame3, 4},
    {"zero real seconds", [](auto& o, bool&) { return WaitOnce(WaitRealSeconds(0), o); }, 1, Start::InFrame3, 4},
    // 60 Hz: half a second is 30 frames of scaled time at scale 1, 60 at scale 0.5.
    {"half a second", [](auto& o, bool&) { return WaitOnce(WaitSeconds(0.5), o); }, 1, Start::InFrame3, 33},
    {"half a second at half speed", [](auto& o, bool&) { return WaitOnce(WaitSeconds(0.5), o); }, 0.5, Start::InFrame3, 63},
    {"half a second at double speed", [](auto& o, bool&) { return WaitOnce(WaitSeconds(0.5), o); }, 2, Start::InFrame3, 18},
    {"seconds when time stands still", [](auto& o, bool&) { return WaitOnce(WaitSeconds(0.1), o); }, 0, Start::InFrame3, 0},
    {"real half second at half speed", [](auto& o, bool&) { return WaitOnce(WaitRealSeconds(0.5), o); }, 0.5, Start::InFrame3, 33},
    {"real seconds when time stands still", [](auto& o, bool&) { return WaitOnce(WaitRealSeconds(0.5), o); }, 0, Start::InFrame3, 33},
    {"until a condition", [](auto& o, bool& f) {
       // Captured by reference, because the host's callback turns the flag true only in frame 7.
       // Resuming in that same frame 7 shows that conditions are checked after the frame
       // callbacks.
       auto set = [&f] { return f; };
       return WaitOnce(WaitUntil(set), o);
     }, 1, Start::BeforeFirstFrame, 7, 7},
    {"while a condition", [](auto& o, bool& f) {
       // Negated, since WaitWhile waits as long as its condition returns true: it holds through
       // frame 6 and lets go in frame 7, just like the case above.
       auto unset = [&f] { return !f; };
       return WaitOnce(WaitWhile(unset), o);
     }, 1, Start::BeforeFirstFrame, 7, 7},
    {"until a condition that already holds", [](auto& o, bool& f) { return WaitOnce(WaitUntil([] { return true; }), o); }, 1, Start::InFrame3, 4},
    // The first 60 Hz step falls in frame 2; from frame 3 (step in frame 3 already done) the next is frame 4.
    {"physics step, before the first", [](auto& o, bool&) { return WaitOnce(NextPhysicsStep(), o); }, 1, Start::BeforeFirstFrame, 2},
    {"physics step, in a frame", [](auto& o, bool&) { return WaitOnce(NextPhysicsStep(), o); }, 1, Start::InFrame3, 4},
    {"physics step when time stands still", [](auto& o, bool&) { return WaitOnce(NextPhysicsStep(), o); }, 0, Start::BeforeFirstFrame, 0},
    {"end of frame, in a frame", [](auto& o, bool&) { return WaitOnce(EndOfFrame(), o); }, 1, Start::InFrame3, 3},
};

TEST(RoutineWaits, ResumeOnTheFirstFrameTheirConditionHolds) {
  for (const auto& c : WAIT_CASES) {
    SCOPED_TRACE(c.name);
    Journal j;
    World world(ClockedAt(1.0 / 60.0));
    Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
    // Set in every case, including those at scale 1, so that no case depends on the scale an
    // earlier one used.
    Time::SetTimeScale(c.timeScale);
    std::optional<Resumed> resumed;
    bool flag = false;
    host.onFrame = [&](Spy& self) {
      // A flagFrame of 0 means the case does not use the flag, which then stays false.
      if (c.flagFrame && Time::FrameCount() == static_cast<std::uint64_t>(c.flagFrame)) flag = true;
      if (c.start == Start::InFrame3 && Time::FrameCount() == 3) {
        self.StartRoutine(c.make(resumed, flag));
        // Starting runs the routine only up to its first wait. Even a wait that is already over
        // must not resume here, or code after StartRoutine would find the routine further along
        // than it expects.
        EXPECT_FALSE(resumed) << "resumed inside the call that started it";
      }
    };
    if (c.start == Start::BeforeFirstFrame) {
      host.StartRoutine(c.make(resumed, flag));
      EXPECT_FALSE(resumed);
    }
    ::Testing::RunUntil(world, [&] { return resumed.has_value(); }, 200);
    // With 0 expected, RunUntil has used up its 200 frames and the result must still be empty.
    if (c.expectedFrame == 0) {
      EXPECT_FALSE(resumed) << "resumed at frame " << resumed->frame;
    } else {
      // Must hold before `resumed` is dereferenced. A failure leaves the whole test, so the cases
      // after this one are not tried.
      ASSERT_TRUE(resumed);
      EXPECT_EQ(resumed->frame, c.expectedFrame);
    }
  }
}

TEST(RoutineWaits, ResumeInTheirPhaseOfTheFrame) {
  Journal j;
  World world(ClockedAt(1.0 / 60.0));
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host");
  // Two frames go by first, so the physics is already stepping and frame 3 has a step of its own
  // before the frame callback.
  RunFrames(world, 2);
  // The parameters are copied into the coroutine's frame, but the captures of a lambda stay in the
  // lambda object. `note` must therefore stay alive as long as a routine made from it can resume;
  // the same holds for the other capturing lambdas in these tests.
  auto note = [&](auto wait, std::string entry) -> Routine {
    co_await std::move(wait);
    j.push_back(entry);
  };
  host.onFrame = [&](Spy& self) {
    // Without this check frame 4 would start three more routines, and their end-of-frame entry
    // would spoil the expected journal.
    if (Time::FrameCount() != 3) return;
    // Started in an order that differs from the expected one: the end-of-frame wait resumes still
    // in frame 3, then the step and the next-frame wait in frame 4. The phase decides, not the
    // order of starting.
    self.StartRoutine(note(EndOfFrame(), "r.EndOfFrame"));
    self.StartRoutine(note(NextFrame(), "r.NextFrame"));
    self.StartRoutine(note(NextPhysicsStep(), "r.Step"));
  };
  j.clear();
  RunFrames(world, 2);
  // The step of frame 3 is over when the routines start, so r.Step has to wait for the one in
  // frame 4. Each routine resumes after the host's own callback of the same phase.
  EXPECT_EQ(j, (Journal{"host.Step", "host.Frame", "host.AfterFrame", "r.EndOfFrame",  // frame 3
                        "host.Step", "r.Step", "host.Frame", "r.NextFrame", "host.AfterFrame"}));
}

TEST(RoutineWaits, AWaitStartedWhileRoutinesResumeWaitsForALaterFrame) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  std::vector<std::uint64_t> frames;
  auto inner = [&]() -> Routine {
    // Zero seconds are over at once, so only the rule that a new wait is left for a later frame
    // keeps this from resuming in the pass that started it.
    co_await WaitSeconds(0);
    frames.push_back(Time::FrameCount());
  };
  auto outer = [&]() -> Routine {
    co_await NextFrame();
    host.StartRoutine(inner());  // started from the routine phase of frame 1
    co_await EndOfFrame();
    host.StartRoutine(inner());  // started from the end of frame 1
  };
  host.StartRoutine(outer());
  RunFrames(world, 3);
  // One inner routine starts in the middle of frame 1 and the other at its end, yet both resume in
  // frame 2. A 1 in the list would mean that a running pass had picked up a wait added during it.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{2, 2}));
}

TEST(RoutineWaits, AnEndOfFrameWaitRepeatedResumesOncePerFrame) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  std::vector<std::uint64_t> frames;
  auto loop = [&]() -> Routine {
    for (;;) {
      // Each round waits again while the end-of-frame phase is still running. If that phase served
      // the new wait too, this loop would never let the frame finish.
      co_await EndOfFrame();
      frames.push_back(Time::FrameCount());
    }
  };
  host.StartRoutine(loop());
  RunFrames(world, 3);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST(RoutineWaits, ANestedRoutineRunsToItsEndBeforeItsCallerGoesOn) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  Journal r;  // what the routines did
  auto child = [&](int frames) -> Routine {
    r.push_back("child.start@" + std::to_string(Time::FrameCount()));
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    r.push_back("child.end@" + std::to_string(Time::FrameCount()));
  };
  auto parent = [&]() -> Routine {
    r.push_back("parent.start");
    co_await child(2);
    r.push_back("parent.after@" + std::to_string(Time::FrameCount()));
    co_await child(0);  // ends without waiting: the parent goes on at once
    r.push_back("parent.end@" + std::to_string(Time::FrameCount()));
  };
  RoutineHandle handle = host.StartRoutine(parent());
  // No frame has run yet: StartRoutine itself carries the parent into the child, up to the child's
  // first wait.
  EXPECT_EQ(r, (Journal{"parent.start", "child.start@0"}));
  RunFrames(world, 3);
  // The child waits twice, through frames 1 and 2, and ends in frame 2. The second child has
  // nothing to wait for, so everything after it also happens in frame 2 and the third frame adds
  // nothing.
  EXPECT_EQ(r, (Journal{"parent.start", "child.start@0", "child.end@2", "parent.after@2", "child.start@2",
                        "child.end@2", "parent.end@2"}));
  EXPECT_FALSE(handle.IsRunning());
}

// --- Stopping ---------------------------------------------------------------------------------

struct Ticker {
  int ticks = 0;
  bool frameReleased = false;  // the coroutine frame's locals were destroyed
};

// Sets the flag when the coroutine's locals are destroyed. This also happens when a suspended
// frame is destroyed without running to its end, which is the case the stop tests look for.
struct ReleaseFlag {
  bool* flag;
  ~ReleaseFlag() { *flag = true; }
};

// Ticks once for each frame run after the start and never ends by itself, so the guard can only
// fire when someone else destroys the frame.
Routine Tick(Ticker& t) {
  ReleaseFlag guard{&t.frameReleased};
  for (;;) {
    co_await NextFrame();
    ++t.ticks;
  }
}

// What a routine's frame touches when it is freed must outlive the world.
class RoutineStop : public ::testing::Test {
 protected:
  Journal j;
  Ticker ticker;
  World world;
  // Members are initialised in the order they are declared, so this and `host` must come after
  // `world`.
  SceneObject& object = world.CreateObject("host");
  Spy& host = object.AddComponent<Spy>(j, "host", true, false);
};

TEST_F(RoutineStop, FromOutsideThroughItsHandle) {
  RoutineHandle handle = host.StartRoutine(Tick(ticker));
  RunFrames(world, 2);
  EXPECT_TRUE(handle.IsRunning());
  handle.Stop();
  handle.Stop();  // twice is harmless
  RunFrames(world, 2);
  EXPECT_EQ(ticker.ticks, 2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(ticker.frameReleased) << "a stopped routine's frame is freed";
  EXPECT_EQ(world.Routines().LiveCount(), 0u);
}

TEST_F(RoutineStop, FromInsideItself) {
  // The routine needs its own handle, which exists only once StartRoutine has returned. Sharing an
  // empty one works because the body reaches its first wait before it reads the handle.
  auto handle = std::make_shared<RoutineHandle>();
  auto selfStopping = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      // Stops the routine while its own code is running. The third tick is therefore still
      // counted, and the routine ends instead of resuming from its next wait; six frames give 3
      // ticks, not 6.
      if (++ticker.ticks == 3) handle->Stop();
    }
  };
  *handle = host.StartRoutine(selfStopping());
  RunFrames(world, 6);
  EXPECT_EQ(ticker.ticks, 3);
  EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineStop, FromInsideItsOwnWaitCondition) {
  auto handle = std::make_shared<RoutineHandle>();
  const std::string captured(64, 'x');  // lives in the condition, so it must outlive the call
  std::size_t seen = 0;
  auto waiting = [&]() -> Routine {
    // Named first: g++ 12 destroys a capturing temporary in a co_await expression twice.
    auto condition = [handle, captured, &seen] {
      // Ends the routine while the scheduler is still calling this condition. The next line reads
      // a capture, so the condition may not be destroyed before it returns.
      handle->Stop();
      seen = captured.size();
      // Says that the wait is over, yet the stop made during the call wins and the routine does
      // not go on.
      return true;
    };
    co_await WaitUntil(condition);
    ++ticker.ticks;
  };
  *handle = host.StartRoutine(waiting());
  RunFrames(world, 2);
  EXPECT_EQ(seen, 64u);
  EXPECT_EQ(ticker.ticks, 0) << "stopped before it could resume";
  EXPECT_FALSE(handle->IsRunning());
}

TEST_F(RoutineStop, WithStopRoutineAndStopAllRoutines) {
  // Unlike the fixture's ticker, this one is gone before the world is, so its routine has to be
  // stopped before the test ends.
  Ticker other;
  RoutineHandle a = host.StartRoutine(Tick(ticker));
  host.StartRoutine(Tick(other));
  host.StopRoutine(a);
  world.RunFrame();
  EXPECT_EQ(ticker.ticks, 0);
  EXPECT_EQ(other.ticks, 1);
  host.StopAllRoutines();
  world.RunFrame();
  EXPECT_EQ(other.ticks, 1);
}

TEST_F(RoutineStop, WhenTheHostObjectOrAnAncestorIsDeactivated) {
  SceneObject& parent = world.CreateObject("parent");
  object.GetTransform().SetParent(&parent.GetTransform());
  RoutineHandle handle = host.StartRoutine(Tick(ticker));
  world.RunFrame();
  parent.SetActive(false);
  // Checked before another frame runs: deactivating the parent ends the child object's routines at
  // once.
  EXPECT_FALSE(handle.IsRunning());
  parent.SetActive(true);
  RunFrames(world, 2);
  EXPECT_EQ(ticker.ticks, 1) << "reactivating does not restart it";
}

TEST_F(RoutineStop, WhenTheHostIsDestroyed) {
  RoutineHandle handle = host.StartRoutine(Tick(ticker));
  world.Destroy(host);
  world.RunFrame();  // still runs in the frame of the destroy, which happens at its end
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(ticker.frameReleased);
  world.RunFrame();
  // The single tick comes from the frame in which the destroy was carried out; the frame after it
  // adds none.
  EXPECT_EQ(ticker.ticks, 1);
}

TEST_F(RoutineStop, NotWhenTheHostIsMerelyDisabled) {
  RoutineHandle handle = host.StartRoutine(Tick(ticker));
  host.SetEnabled(false);
  RunFrames(world, 3);
  EXPECT_EQ(ticker.ticks, 3);
  EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineStop, IsRefusedToStartOnAnInactiveObject) {
  ScopedLogCapture log;
  object.SetActive(false);
  RoutineHandle handle = host.StartRoutine(Tick(ticker));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(log.Sink().Contains("inactive", LogSeverity::Error));
  object.SetActive(true);
  world.RunFrame();
  // The refused start is not kept for later: activating the object again does not bring the
  // routine to life.
  EXPECT_EQ(ticker.ticks, 0);
}

TEST(RoutineLifetime, FramesOfRoutinesStillWaitingAreFreedWithTheWorld) {
  Ticker ticker;
  {
    Journal j;
    World world;
    // The ticker sits outside this block because the world's destruction frees the waiting frame,
    // and that writes to the ticker.
    world.CreateObject("host").AddComponent<Spy>(j, "host", true, false).StartRoutine(Tick(ticker));
    world.RunFrame();
    EXPECT_FALSE(ticker.frameReleased);
  }
  EXPECT_TRUE(ticker.frameReleased);
  EXPECT_EQ(ticker.ticks, 1);
}

// --- Exceptions -------------------------------------------------------------------------------

TEST(RoutineErrors, AnExceptionIsLoggedAndOtherRoutinesGoOn) {
  Journal j;
  Ticker ticker;
  World world;
  Spy& host = world.CreateObject("thrower").AddComponent<Spy>(j, "host", true, false);
  ScopedLogCapture log;
  host.StartRoutine(Tick(ticker));
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom in a routine");
  };
  RoutineHandle handle = host.StartRoutine(failing());
  EXPECT_NO_THROW(RunFrames(world, 3));
  EXPECT_TRUE(log.Sink().Contains("boom in a routine", LogSeverity::Error));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(ticker.ticks, 3);
  ASSERT_FALSE(log.Sink().entries.empty());
  // The context is the name of the scene object, not the label "host" given to the spy.
  EXPECT_EQ(log.Sink().entries.back().context, "thrower");
}

TEST(RoutineErrors, AnExceptionBeforeTheFirstWaitIsLogged) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  ScopedLogCapture log;
  auto failing = []() -> Routine {
    throw std::runtime_error("boom at once");
    // Never reached, but it makes the lambda a coroutine. Without it the exception would leave the
    // call `failing()` itself, before StartRoutine had anything to run.
    co_return;
  };
  EXPECT_NO_THROW(host.StartRoutine(failing()));
  EXPECT_TRUE(log.Sink().Contains("boom at once", LogSeverity::Error));
}

TEST(RoutineErrors, AnExceptionInANestedRoutineEndsItsCallerAndIsLogged) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  ScopedLogCapture log;
  bool callerWentOn = false;
  auto child = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom in a child");
  };
  auto parent = [&]() -> Routine {
    co_await child();
    callerWentOn = true;
  };
  RoutineHandle handle = host.StartRoutine(parent());
  EXPECT_NO_THROW(RunFrames(world, 3));
  EXPECT_TRUE(log.Sink().Contains("boom in a child", LogSeverity::Error));
  EXPECT_FALSE(callerWentOn) << "the caller must not carry on as if the child had finished";
  EXPECT_FALSE(handle.IsRunning());
}

TEST(RoutineErrors, AConditionThatThrowsIsLoggedAndEndsItsRoutine) {
  Journal j;
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  ScopedLogCapture log;
  auto waiting = []() -> Routine {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("boom in a condition"); });
  };
  RoutineHandle handle = host.StartRoutine(waiting());
  EXPECT_NO_THROW(RunFrames(world, 2));
  EXPECT_TRUE(log.Sink().Contains("boom in a condition", LogSeverity::Error));
  EXPECT_FALSE(handle.IsRunning());
}

TEST(RoutineWaits, AConditionMayStartAnotherRoutine) {
  Journal j;
  // Given its full size at once and declared before the world: the routines keep references to the
  // elements, and freeing their frames writes to them.
  std::vector<Ticker> tickers(64);
  World world;
  Spy& host = world.CreateObject("host").AddComponent<Spy>(j, "host", true, false);
  size_t started = 0;
  auto waiting = [&]() -> Routine {
    auto allStarted = [&] {
      // Starting routines from a condition grows the scheduler's list while it is being read.
      for (int i = 0; i < 8 && started < tickers.size(); ++i) host.StartRoutine(Tick(tickers[started++]));
      // Each check starts at most 8 routines, so the 64 tickers take 8 checks, which fit into the
      // ten frames run below.
      return started == tickers.size();
    };
    co_await WaitUntil(allStarted);
  };
  host.StartRoutine(waiting());
  RunFrames(world, 10);
  EXPECT_EQ(started, tickers.size());
  EXPECT_GT(tickers.front().ticks, 0);
}

}  // namespace
}  // namespace Engine::Testing
