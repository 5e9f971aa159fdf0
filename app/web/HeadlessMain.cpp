// The browser build's headless run: the seeded first level with docs/shots.json's script, frames
// as fast as they come, no drawing and no data folder, ending with the level's figures as the
// desktop's --report has them. It runs the same runtime, services and content as the desktop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <chrono>

#include "app/RunMonitor.h"
#include "content/Content.h"
#include "engine/input/PointerScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/audio/AudioRecord.h"
#include "sdk/delivery/MainThreadDelivery.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/settings/ServicesSettings.h"

// Sets up in a fixed order: script and settings are read first, then the runtime is made, the
// services and content are attached to its world, and only then does the first scene load and the
// frame loop run. Exit code 2 means the script or the settings did not load; 1 means the runtime
// could not be made or the run itself failed.
int main(int argc, char** argv) {
  const std::string scriptPath = argc > 1 ? argv[1] : "/scripts/shots.json";
  auto parsed = Engine::LoadPointerScript(scriptPath);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "ketterfall: %s\n", parsed.error.c_str());
    return 2;
  }
  auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
  if (!loaded.Ok()) {
    std::fprintf(stderr, "ketterfall: %s\n", loaded.error.c_str());
    return 2;
  }
  auto settings = std::make_shared<const Sdk::Settings::ServicesSettings>(std::move(loaded.settings));
  Engine::RuntimeOptions options;
  options.seed = 1;
  std::string error;
  auto runtime = Engine::Runtime::Create(std::move(options), &error);
  if (!runtime) {
    std::fprintf(stderr, "ketterfall: %s\n", error.c_str());
    return 1;
  }
  Engine::World& world = runtime->GetWorld();
  Sdk::Haptics::Haptics::Configure(world, std::nullopt, settings->RecordMaxBytes());
  Sdk::Adapters::Configure(world, std::nullopt, settings);
  Sdk::Audio::AudioRecord::Configure(world, std::nullopt);
  Content::RegisterAll(world);
  // The steps are moved out of `parsed`, so it must not be read for them afterwards. The callback
  // holds `world` by reference, and the runtime owns that world.
  Engine::PointerScriptPlayer script(
      world, std::move(parsed.steps),
      [&world](const std::string& control) { return Engine::UI::UiTest::TapPoint(world, control); });
  App::RunMonitor monitor;
  world.LoadSceneNow(Content::FIRST_SCENE);
  // Taken after the scene load, so the wall time covers the frame loop alone.
  const auto wallStart = std::chrono::steady_clock::now();
  long long frames = 0;
  // The 120 is in simulated seconds, so a slow machine gets as many frames as a fast one before
  // the run gives up.
  while (monitor.LevelsPlayedThrough() < 1 && world.TimeData().unscaledTime < 120 && script.Failure().empty()) {
    world.RunFrame();
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  for (const auto& level : monitor.Levels())
    std::printf("level %d: rolls %d, obstacles broken %d, money %d\n", level.index, level.rolls,
                level.obstaclesBroken, level.moneyEarned);
  std::printf("frames %lld, simulated %.2f s, wall %.2f s\n", frames, world.TimeData().unscaledTime, wall);
  runtime->Shutdown();
  // The conditional binds last: 0 needs both an unfailed script and at least one recorded level.
  return script.Failure().empty() && !monitor.Levels().empty() ? 0 : 1;
}
