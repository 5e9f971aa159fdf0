#include "app/GameApp.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "app/ReportCollector.h"
#include "app/RunMonitor.h"
#include "app/RunReport.h"
#include "app/StopSignal.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/input/PointerScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"

namespace App {

namespace {

constexpr double HEADLESS_WATCHDOG_SECONDS = 900.0;

Engine::LogSeverity SeverityOf(const std::string& level) {
  if (level == "info") return Engine::LogSeverity::Info;
  if (level == "error") return Engine::LogSeverity::Error;
  return Engine::LogSeverity::Warning;
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
  Engine::Log::SetThreshold(SeverityOf(options.logLevel));

  // Bad input is refused before anything touches the data folder.
  std::vector<Engine::PointerStep> scriptSteps;
  if (options.script) {
    auto parsed = Engine::LoadPointerScript(*options.script);
    if (!parsed.Ok()) {
      err << "ketterfall: " << parsed.error << "\n";
      return 2;
    }
    scriptSteps = std::move(parsed.steps);
  }

  bool headless = options.headless;
  if (!headless && !DisplayAvailable()) {
    out << "ketterfall: no display found; running one headless autoplay level\n";
    headless = true;
  }
  if (!headless) {
    // FIXME: the window arrives with the desktop renderer; until then a display still runs the
    // game headless so the command never fails on a desktop.
    out << "ketterfall: the window is not available in this build; running headless\n";
    headless = true;
  }

  Engine::RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options.seed;
  runtimeOptions.dataDir = options.dataDir;
  if (options.realtime) runtimeOptions.clock = std::make_unique<Engine::WallClock>();
  std::string openError;
  auto runtime = Engine::Runtime::Create(std::move(runtimeOptions), &openError);
  if (!runtime) {
    err << "ketterfall: " << openError << "\n";
    return 1;
  }
  Engine::World& world = runtime->GetWorld();
  InstallStopSignalHandlers();

  Content::RegisterAll(world);
  Engine::PointerScriptPlayer::SetControlResolver(
      [&world](const std::string& control) { return Engine::UI::UiTest::TapPoint(world, control); });
  std::unique_ptr<Engine::PointerScriptPlayer> script;
  if (options.script) script = std::make_unique<Engine::PointerScriptPlayer>(world, std::move(scriptSteps));
  RunMonitor monitor;
  world.LoadSceneNow(Content::FIRST_SCENE);
  // Headless runs stop after one level unless told otherwise; a window plays on.
  const std::optional<int> levelsToPlay = options.levels ? options.levels : (headless ? std::optional<int>(1) : std::nullopt);

  const double watchdog = options.maxSeconds.value_or(HEADLESS_WATCHDOG_SECONDS);
  const auto wallStart = std::chrono::steady_clock::now();
  long long frames = 0;
  int exitStatus = 0;
  for (;;) {
    if (StopRequested()) break;
    const auto frameStart = std::chrono::steady_clock::now();
    world.RunFrame();
    ++frames;
    if (options.frames && frames >= *options.frames) break;
    if (levelsToPlay && monitor.LevelsPlayedThrough() >= *levelsToPlay) break;
    if (world.TimeData().unscaledTime >= watchdog) {
      err << "ketterfall: stopped by the watchdog after " << watchdog << " simulated seconds\n";
      exitStatus = 3;
      break;
    }
    if (options.realtime) {
      const auto target = frameStart + std::chrono::microseconds(16667);
      std::this_thread::sleep_until(target);
    }
  }

  runtime->Shutdown();
  Engine::PointerScriptPlayer::SetControlResolver({});
  RunReport report;
  report.frames = frames;
  report.simulatedSeconds = world.TimeData().unscaledTime;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  report.levels = monitor.Levels();
  FillFinalState(report);
  if (options.report) {
    std::string error;
    if (!report.WriteTo(*options.report, &error)) {
      err << "ketterfall: " << error << "\n";
      if (exitStatus == 0) exitStatus = 1;
    }
  }
  return exitStatus;
}

}  // namespace App
