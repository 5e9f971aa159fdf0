// Start-up: from an empty process state to the main scene's first frame through the boot scene,
// headless with the built-in service settings (a fresh data folder each time). Reports the wall
// time and, as counters, the frames and simulated seconds the boot took.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/settings/ServicesSettings.h"
#include "services/hub/OstravaneInitializer.h"

namespace {

void BM_BootToMainSceneFirstFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("kf-bench-boot-" + std::to_string(::getpid()));
  int frames = 0;
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
    auto loaded = Sdk::Settings::LoadServicesSettings(std::optional<std::filesystem::path>(dir));
    Engine::RuntimeOptions options;
    options.dataDir = dir;
    auto runtime = Engine::Runtime::Create(std::move(options));
    auto& world = runtime->GetWorld();
    Sdk::Haptics::Haptics::Configure(world, dir);
    Sdk::Adapters::Configure(world, dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    Content::RegisterAll(world);
    world.LoadSceneNow(Content::FIRST_SCENE);
    frames = 0;
    while (!Tarnwick::Ostravane::Production::OstravaneInitializer::IsMainSceneLoaded() && frames < 1000) {
      world.RunFrame();
      ++frames;
    }
    simulated = world.TimeData().unscaledTime;
    state.PauseTiming();
    runtime->Shutdown();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["simulatedSeconds"] = simulated;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BootToMainSceneFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
