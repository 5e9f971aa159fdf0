// The order of one frame: time, input, first-frame callbacks, physics steps, frame callbacks,
// timed routines, systems, after-frame callbacks, cameras, rendering, end of frame.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace Engine::Testing {
namespace {

// Loops until the routine is stopped, adding `entry` only after a wait has ended, so starting it
// writes nothing. `makeWait` is called on every pass because each `co_await` needs a fresh wait.
// `entry` and `makeWait` are taken by value and so live in the coroutine frame, while `journal` is
// a reference and must outlive the world that runs the routine.
template <class MakeWait>
Routine Repeat(Journal& journal, std::string entry, MakeWait makeWait) {
  for (;;) {
    co_await makeWait();
    journal.push_back(entry);
  }
}

TEST(FrameOrder, RunsEveryPhaseInItsPlace) {
  Journal j;
  World world(ClockedAt(1.0 / 60.0));
  world.AddSystem<SpySystem>(j);
  world.BeforeInput.Subscribe([&] {
    j.push_back("input.Before");
    // Pushed before the input phase of frame 1, so the same frame's sampling picks it up and the
    // first-frame callback of `c` can already see it.
    if (world.TimeData().frameCount == 1) Input::Push({PointerEvent::Kind::Down, {5, 5}});
  });
  world.SceneLoaded.Subscribe([&](const std::string& name) { j.push_back("scene.Loaded:" + name); });
  world.RegisterScene("first", [&](World& w) {
    w.CreateObject("old").AddComponent<Spy>(j, "o", true, false);
  });
  world.RegisterScene("next", [&](World& w) {
    w.CreateObject("new").AddComponent<Spy>(j, "n", true, false);
  });
  world.LoadSceneNow("first");

  SceneObject& keeper = world.CreateObject("keeper");
  // The keeper and the victim must survive the switch from "first" to "next". Otherwise the load
  // could end them as it does `o`, and the journal could not show that `v` goes through its own
  // deferred destroy.
  keeper.DontDestroyOnLoad();
  Spy& c = keeper.AddComponent<Spy>(j, "c");
  SceneObject& victimObject = world.CreateObject("victim");
  victimObject.DontDestroyOnLoad();
  Spy& v = victimObject.AddComponent<Spy>(j, "v", true, false);
  c.onFirstFrame = [&](Spy&) {
    if (Input::GetPointerDown()) j.push_back("c.sawPointerDown");
  };
  c.onFrame = [&](Spy&) {
    // Both requests are made in the middle of frame 2, yet their entries are expected after
    // "sys.EndOfFrame": neither may take effect while callbacks are still running.
    if (world.TimeData().frameCount != 2) return;
    world.Destroy(v.Owner());
    world.LoadScene("next");
  };

  // Every wait but the physics one is due again in each frame, so those loops write one entry per
  // frame. "r.Step" appears only in frames that hold a physics step.
  c.StartRoutine(Repeat(j, "r.NextFrame", [] { return NextFrame(); }));
  c.StartRoutine(Repeat(j, "r.Seconds", [] { return WaitSeconds(0); }));
  c.StartRoutine(Repeat(j, "r.Real", [] { return WaitRealSeconds(0); }));
  c.StartRoutine(Repeat(j, "r.Until", [] { return WaitUntil([] { return true; }); }));
  c.StartRoutine(Repeat(j, "r.Step", [] { return NextPhysicsStep(); }));
  c.StartRoutine(Repeat(j, "r.EndOfFrame", [] { return EndOfFrame(); }));
  // Drops the entries written while the scene and objects were set up, so the comparison covers
  // frame 1 alone.
  j.clear();

  // Frame 1 at 60 Hz holds no physics step (the accumulator has 1/60 s of 0.02 s).
  world.RunFrame();
  const Journal frame1 = {"input.Before", "sys.Input",  "o.FirstFrame", "c.FirstFrame",
                          "c.sawPointerDown", "v.FirstFrame", "c.Frame", "r.NextFrame",
                          "r.Seconds", "r.Real", "r.Until", "sys.Animate", "c.AfterFrame",
                          "sys.Camera", "sys.Render", "r.EndOfFrame", "sys.EndOfFrame"};
  EXPECT_EQ(j, frame1);

  j.clear();
  world.RunFrame();
  // Two frames make 2/60 s, about 0.033 s: one step of 0.02 s is taken and about 0.013 s stays in
  // the accumulator. That is why the step entries appear here and not in frame 1.
  const Journal frame2 = {"input.Before", "sys.Input", "c.Step", "sys.Step", "r.Step", "c.Frame",
                          "r.NextFrame", "r.Seconds", "r.Real", "r.Until", "sys.Animate",
                          "c.AfterFrame", "sys.Camera", "sys.Render", "r.EndOfFrame",
                          "sys.EndOfFrame",
                          // deferred destroys, then the scene load
                          "v.Disable", "v.Destroy", "o.Disable", "o.Destroy", "n.Create", "n.Enable",
                          "scene.Loaded:next"};
  EXPECT_EQ(j, frame2);

  j.clear();
  world.RunFrame();
  ASSERT_GE(j.size(), 3u);
  // Entries 0 and 1 are "input.Before" and "sys.Input", so index 2 is the first thing any
  // component does in frame 3.
  EXPECT_EQ(j[2], "n.FirstFrame") << "first-frame callbacks of the new scene come in the next frame";
}

TEST(FrameOrder, PhysicsStepsRunBetweenFirstFrameAndFrameCallbacks) {
  // 0.05 s frames hold two steps each (0.04 s), the remainder carried over.
  Journal j;
  World world(ClockedAt(0.05));
  world.AddSystem<SpySystem>(j);
  world.CreateObject("a").AddComponent<Spy>(j, "a");
  j.clear();
  world.RunFrame();
  const Journal expected = {"sys.Input",  "a.FirstFrame", "a.Step",       "sys.Step",
                            "a.Step",     "sys.Step",     "a.Frame",      "sys.Animate",
                            "a.AfterFrame", "sys.Camera", "sys.Render",   "sys.EndOfFrame"};
  EXPECT_EQ(j, expected);
  j.clear();
  world.RunFrame();  // 0.01 + 0.05 = 0.06: three steps
  EXPECT_EQ(Only(j, "a.Step").size(), 3u);
}

TEST(FrameOrder, SystemsHearTheFrameDeltasAndTheStepLength) {
  Journal j;
  World world(ClockedAt(0.05));
  auto& system = world.AddSystem<SpySystem>(j);
  Time::SetTimeScale(0.5);
  world.RunFrame();
  ASSERT_EQ(system.animateDeltas.size(), 1u);
  EXPECT_DOUBLE_EQ(system.animateDeltas[0].first, 0.025);
  EXPECT_DOUBLE_EQ(system.animateDeltas[0].second, 0.05);
  world.RunFrame();  // 0.025 s of scaled time per frame: one step in each
  // The steps keep their 0.02 s length at half speed; only their number per frame changes. The
  // first frame leaves 0.005 s over, and the second then has 0.03 s, which again holds one step.
  EXPECT_EQ(system.steps, (std::vector<double>{0.02, 0.02}));
  EXPECT_EQ(world.GetSystem<SpySystem>(), &system);
}

}  // namespace
}  // namespace Engine::Testing
