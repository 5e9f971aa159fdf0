// The cost of one frame of the loop: a thousand components, each with a frame callback and a
// timed routine that waits one frame at a time (the simulated 60 Hz clock, so physics steps too).
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

class Busy final : public Engine::Component {
 public:
  long frames = 0;
  long resumes = 0;

 protected:
  void OnCreate() override { StartRoutine(EveryFrame()); }
  void OnFrame() override { ++frames; }

 private:
  Engine::Routine EveryFrame() {
    for (;;) {
      co_await Engine::NextFrame();
      ++resumes;
    }
  }
};

void BM_RunFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine::World world;
  std::vector<Busy*> busy;
  world.Build([&] {
    for (int i = 0; i < count; ++i) busy.push_back(&world.CreateObject("busy").AddComponent<Busy>());
  });
  world.RunFrame();  // first-frame callbacks out of the way
  const long framesBefore = busy.front()->frames;
  const long resumesBefore = busy.back()->resumes;

  for (auto _ : state) world.RunFrame();

  // Every component must have done its work in every measured frame.
  const auto iterations = static_cast<long>(state.iterations());
  if (busy.front()->frames - framesBefore != iterations || busy.back()->resumes - resumesBefore != iterations)
    state.SkipWithError("a component missed a frame callback or a routine resume");
  state.counters["components"] = count;
  state.counters["per_component_ns"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RunFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
