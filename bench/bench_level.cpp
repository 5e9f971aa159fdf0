// Where a headless level's time goes: plays the first level (built-in settings, a fresh store)
// with the scripted 2.5 s hold a few times, timing every phase of every frame, then prints a
// table of wall time per phase, the physics share of the frame and how much faster than real
// time the level ran.
//
//   bench_level [runs]      (default 5)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RunMonitor.h"
#include "content/Content.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PointerScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"
#include "sdk/haptics/Haptics.h"

namespace {

using Clock = std::chrono::steady_clock;
using Engine::FramePhase;

// The script of the README's pictures: press at 0.5 s, hold 2.5 s, collect at the end.
constexpr const char* HOLD_SCRIPT =
    R"([{"t": 0.5, "down": [540, 960]}, {"t": 3.0, "up": true}, {"t": 16.0, "tap": "Success/Collect"}])";
// A level that has not ended by then is broken, not slow.
constexpr double GIVE_UP_SECONDS = 120.0;

// The table's rows; every phase of the frame lands in one.
enum Row { PHYSICS, CALLBACKS, ROUTINES, UI, TWEENS, REST, ROWS };
constexpr const char* ROW_NAMES[ROWS] = {
    "physics step + contact callbacks", "component callbacks", "routines", "UI layout + events",
    "animators + tweens", "the rest"};

Row RowOf(FramePhase phase) {
  switch (phase) {
    case FramePhase::Physics: return PHYSICS;
    case FramePhase::FirstFrame:
    case FramePhase::Frame:
    case FramePhase::AfterFrame: return CALLBACKS;
    case FramePhase::Routines: return ROUTINES;
    case FramePhase::Input: return UI;  // scripted taps, pointer sampling, layout, hits, dispatch
    case FramePhase::Animate: return TWEENS;
    default: return REST;  // clocks, cameras, rendering, end of frame
  }
}

class PhaseTimes final : public Engine::FramePhaseListener {
 public:
  void OnPhase(FramePhase phase) override {
    const Clock::time_point now = Clock::now();
    if (_open) seconds[_current] += std::chrono::duration<double>(now - _since).count();
    _open = phase != FramePhase::Done;
    _current = RowOf(phase);
    _since = now;
  }
  double seconds[ROWS] = {};

 private:
  bool _open = false;
  Row _current = REST;
  Clock::time_point _since;
};

struct LevelRun {
  double simulated = 0;
  double wall = 0;
  long frames = 0;
  bool finished = false;
};

LevelRun PlayFirstLevel(const std::vector<Engine::PointerStep>& steps, PhaseTimes& times) {
  LevelRun run;
  auto runtime = Engine::Runtime::Create({});
  Engine::World& world = runtime->GetWorld();
  Sdk::Haptics::Haptics::Configure(world, std::nullopt);
  Content::RegisterAll(world);
  Engine::PointerScriptPlayer script(
      world, steps, [&world](const std::string& control) { return Engine::UI::UiTest::TapPoint(world, control); });
  App::RunMonitor monitor;
  world.LoadSceneNow(Content::FIRST_SCENE);
  world.SetPhaseListener(&times);
  const Clock::time_point start = Clock::now();
  while (monitor.LevelsPlayedThrough() < 1 && world.TimeData().unscaledTime < GIVE_UP_SECONDS) {
    world.RunFrame();
    ++run.frames;
  }
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  world.SetPhaseListener(nullptr);
  run.simulated = world.TimeData().unscaledTime;
  run.finished = monitor.LevelsPlayedThrough() >= 1;
  runtime->Shutdown();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs < 1) {
    std::fprintf(stderr, "usage: bench_level [runs]   (runs: a whole number from 1)\n");
    return 2;
  }
  Engine::Log::SetThreshold(Engine::LogSeverity::Error);
  auto parsed = Engine::ParsePointerScript(HOLD_SCRIPT, "the hold script");
  if (!parsed.Ok()) {
    std::fprintf(stderr, "bench_level: %s\n", parsed.error.c_str());
    return 1;
  }

  PhaseTimes times;
  double simulated = 0, wall = 0;
  long frames = 0;
  for (int i = 0; i < runs; ++i) {
    const LevelRun run = PlayFirstLevel(parsed.steps, times);
    if (!run.finished) {
      std::fprintf(stderr, "bench_level: the level did not end within %.0f simulated seconds\n", GIVE_UP_SECONDS);
      return 1;
    }
    simulated += run.simulated;
    wall += run.wall;
    frames += run.frames;
  }

  double total = 0;
  for (double s : times.seconds) total += s;
  std::printf("first level x %d: %ld frames, %.2f simulated s, %.3f wall s\n\n", runs, frames, simulated, wall);
  std::printf("%-34s %12s %10s %8s\n", "phase", "wall ms", "us/frame", "share");
  for (int r = 0; r < ROWS; ++r)
    std::printf("%-34s %12.2f %10.2f %7.1f%%\n", ROW_NAMES[r], times.seconds[r] * 1e3,
                times.seconds[r] * 1e6 / static_cast<double>(frames), total > 0 ? 100.0 * times.seconds[r] / total : 0.0);
  std::printf("%-34s %12.2f %10.2f %7.1f%%\n\n", "frame", total * 1e3, total * 1e6 / static_cast<double>(frames), 100.0);
  std::printf("physics share of frame: %.0f%%\n", total > 0 ? 100.0 * times.seconds[PHYSICS] / total : 0.0);
  std::printf("simulated/wall: %.0fx\n", wall > 0 ? simulated / wall : 0.0);
  return 0;
}
