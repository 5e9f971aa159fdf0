// Input is checked before the data folder is touched, and the store is flushed on every way out
// of the frame loop, so a refused or interrupted run loses nothing.
#include "app/GameApp.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

#include "app/Autoplay.h"
#include "app/ExitStatus.h"
#include "app/FrontEnd.h"
#include "app/OutputFile.h"
#include "app/ParentWatch.h"
#include "app/ReportCollector.h"
#include "app/RunMonitor.h"
#include "app/RunReport.h"
#include "app/replay/CrashSaver.h"
#include "app/replay/LastCrashKeeper.h"
#include "app/StopSignal.h"
#include "content/Content.h"
#include "content/frame/RequiredContent.h"
#include "engine/assets/ContentData.h"
#include "engine/core/FatalErrorReport.h"
#include "engine/core/Log.h"
#include "engine/input/PointerScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiTest.h"
#include "engine/audio/AudioSystem.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/audio/AudioRecord.h"
#include "sdk/delivery/MainThreadDelivery.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/settings/ServicesSettings.h"
#include "services/platform/DeepLinkManager.h"

namespace App {

namespace {

Engine::LogSeverity SeverityOf(const std::string& level) {
  if (level == "info") return Engine::LogSeverity::Info;
  if (level == "error") return Engine::LogSeverity::Error;
  return Engine::LogSeverity::Warning;
}

// What the run needs from its input, once every piece of it has been checked.
struct CheckedInputs {
  ExitStatus refusal = ExitStatus::Clean;  // otherwise why the run does not start, said on `err`
  std::vector<Engine::PointerStep> scriptSteps;
  std::shared_ptr<const Sdk::Settings::ServicesSettings> settings;
};

// Bad input is refused before anything touches the data folder, and so is an output the run
// could not write at its end.
CheckedInputs CheckInputs(const Options& options, std::ostream& err) {
  CheckedInputs inputs;
  const auto refuse = [&](ExitStatus status, const std::string& why) {
    err << "ketterfall: " << why << "\n";
    inputs.refusal = status;
    return std::move(inputs);
  };
  for (const auto& [path, option] : {std::pair{options.report, "--report"}, std::pair{options.screenshot, "--screenshot"}}) {
    if (!path) continue;
    if (const std::string problem = CheckOutputPath(*path, options.dataDir, option); !problem.empty())
      return refuse(ExitStatus::BadArguments, problem);
  }
  if (options.script) {
    auto parsed = Engine::LoadPointerScript(*options.script);
    if (!parsed.Ok()) return refuse(ExitStatus::BadArguments, parsed.error);
    inputs.scriptSteps = std::move(parsed.steps);
  }
  // Without its levels the scene would idle until the watchdog; say which file is missing instead.
  if (const std::string missing = Content::MissingRequiredContent(); !missing.empty())
    return refuse(ExitStatus::Failure, missing);
  auto servicesSettings = Sdk::Settings::LoadServicesSettings(std::optional<std::filesystem::path>(options.dataDir),
                                                               options.servicesPreset);
  if (!servicesSettings.Ok()) return refuse(ExitStatus::BadArguments, servicesSettings.error);
  inputs.settings = std::make_shared<const Sdk::Settings::ServicesSettings>(std::move(servicesSettings.settings));
  return inputs;
}

// The built-in player, as the options and the balance data ask for it.
std::unique_ptr<Autoplay> MakeAutoplay(Engine::World& world, const Options& options) {
  AutoplayOptions autoplayOptions{options.hold, options.buy};
  autoplayOptions.holdUntilImpact = options.holdUntilImpact;
  autoplayOptions.impactLead =
      Engine::ContentData::File("balance.json").Number("autoplay.impactLeadSeconds", static_cast<float>(autoplayOptions.impactLead), 0.0f, 2.0f);
  BuyPolicyNamed(options.buyPolicy, autoplayOptions.buyPolicy);
  return std::make_unique<Autoplay>(world, std::move(autoplayOptions));
}

}  // namespace

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
  if (options.parentPid) {
    if (const std::string gone = EndWithParent(static_cast<pid_t>(*options.parentPid)); !gone.empty()) {
      err << "ketterfall: " << gone << "\n";
      return Code(ExitStatus::Failure);
    }
  }
  Engine::Log::SetThreshold(SeverityOf(options.logLevel));
  // From the first moment: a stop asked for while the store opens still leaves through the save.
  InstallStopSignalHandlers();

  CheckedInputs inputs = CheckInputs(options, err);
  if (inputs.refusal != ExitStatus::Clean) return Code(inputs.refusal);
  std::vector<Engine::PointerStep> scriptSteps = std::move(inputs.scriptSteps);
  auto settings = std::move(inputs.settings);

  // A window, an offscreen picture for --screenshot, or nothing; made before the game so that it
  // outlives it.
  std::string frontError;
  auto front = FrontEnd::Open(options, out, &frontError);
  if (!front) {
    err << "ketterfall: " << frontError << "\n";
    return Code(ExitStatus::Failure);
  }
  const bool headless = front->Headless();

  Engine::RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options.seed;
  runtimeOptions.dataDir = options.dataDir;
  if (options.realtime) runtimeOptions.clock = std::make_unique<Engine::WallClock>();
  front->Configure(runtimeOptions);
  std::string openError;
  auto runtime = Engine::Runtime::Create(std::move(runtimeOptions), &openError);
  if (!runtime) {
    err << "ketterfall: " << openError << "\n";
    return Code(ExitStatus::Failure);
  }
  Engine::World& world = runtime->GetWorld();
  // A run that dies leaves a report for the next one to send; a folder that cannot hold one
  // costs the report, not the run.
  if (std::string reportError; !Engine::InstallFatalErrorReport(Engine::FatalErrorReportFolder(options.dataDir), &reportError))
    err << "ketterfall: " << reportError << "\n";
  Tarnwick::Ostravane::Production::DeepLinkManager::SetLaunchLink(options.openLink);
  Sdk::Haptics::Haptics::Configure(world, options.dataDir, settings->RecordMaxBytes());
  Sdk::Adapters::Configure(world, options.dataDir, settings);
  // A fast headless clock must not outrun outside work in flight; a window or --realtime keeps wall time.
  Sdk::Delivery::MainThreadDelivery::Of(world).SetWaitForOutside(headless && !options.realtime);
  Sdk::Delivery::MainThreadDelivery::Of(world).SetStopRequested(StopRequested);
  // Sound: a window plays through the sound card. A headless run keeps only the record unless
  // SDL_AUDIODRIVER names an output (the disk driver writes the mix to a file): making the sounds
  // costs a fifth of a second at start, as long as three headless levels.
  Sdk::Audio::AudioRecord::Configure(world, options.dataDir, settings->RecordMaxBytes());
  if (!headless || std::getenv("SDL_AUDIODRIVER")) Engine::Audio::AudioSystem::Of(world).OpenDevice({});
  front->Attach(world);

  Content::RegisterAll(world);
  Replay::LastCrashKeeper crashes(options.dataDir);
  crashes.Install(world);
  Replay::CrashSaver crashSaver(world, crashes, options.dataDir);
  std::unique_ptr<Engine::PointerScriptPlayer> script;
  if (options.script)
    script = std::make_unique<Engine::PointerScriptPlayer>(
        world, std::move(scriptSteps),
        [&world](const std::string& control) { return Engine::UI::UiTest::TapPoint(world, control); });
  // The built-in player: asked for, or any headless run that has no script to follow.
  std::unique_ptr<Autoplay> autoplay;
  if (options.autoplay || (headless && !options.script)) autoplay = MakeAutoplay(world, options);
  RunMonitor monitor;
  world.LoadSceneNow(Content::FIRST_SCENE);
  // Headless runs stop after one level unless told otherwise; a window plays on, and a screenshot
  // run goes on until its picture is taken (0: no limit; --levels is at least 1).
  const int levelsToPlay = options.levels ? *options.levels : (headless && !front->TakesScreenshot() ? 1 : 0);

  const double watchdog = options.maxSeconds.value_or(headless ? DefaultWatchdogSeconds(levelsToPlay) : INFINITY);
  const auto wallStart = std::chrono::steady_clock::now();
  long long frames = 0;
  ExitStatus exitStatus = ExitStatus::Clean;
  for (;;) {
    if (StopRequested()) break;
    if (!front->BeforeFrame()) break;  // the window was closed
    const auto frameStart = std::chrono::steady_clock::now();
    world.RunFrame();
    ++frames;
    if (!front->AfterFrame()) break;  // the screenshot is taken
    if (options.frames && frames >= *options.frames) break;
    // A run of N levels ends once the ad shown after the last one has closed and the service
    // layer has heard so.
    if (levelsToPlay > 0 && monitor.LevelsPlayedThrough() >= levelsToPlay &&
        !Sdk::Adapters::Current().mediation.IsFullscreenAdOpen())
      break;
    if (script && !script->Failure().empty()) {
      err << "ketterfall: " << script->Failure() << "\n";
      exitStatus = ExitStatus::Failure;
      break;
    }
    if (world.TimeData().unscaledTime >= watchdog) {
      err << "ketterfall: stopped by the watchdog after " << watchdog << " simulated seconds\n";
      exitStatus = ExitStatus::Watchdog;
      break;
    }
    if (options.realtime) {
      const auto target = frameStart + std::chrono::microseconds(16667);
      std::this_thread::sleep_until(target);
    }
  }

  // Nothing still on its way from outside is worth waiting for now: the world that would take the
  // answers is about to go.
  Sdk::Adapters::Current().http.CancelInFlight();
  if (const std::string failure = crashes.Wait(); !failure.empty())
    err << "ketterfall: the last crash was not kept for sharing: " << failure << "\n";
  const bool saved = runtime->Shutdown();
  if (!saved) {
    err << "ketterfall: the progress could not be saved: the store in " << options.dataDir.string()
        << " keeps only what its last successful flush wrote (see the errors above)\n";
    exitStatus = ExitStatus::Failure;
  }
  if (const std::string failure = front->Failure(); !failure.empty()) {
    err << "ketterfall: " << failure << "\n";
    if (exitStatus == ExitStatus::Clean) exitStatus = ExitStatus::Failure;
  }
  RunReport report;
  report.frames = frames;
  report.simulatedSeconds = world.TimeData().unscaledTime;
  report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  report.levels = monitor.Levels();
  report.saved = saved;
  if (options.report) {
    std::string error;
    if (!FillFinalState(report, options.dataDir, &error) || !report.WriteTo(*options.report, &error)) {
      err << "ketterfall: " << error << "\n";
      if (exitStatus == ExitStatus::Clean) exitStatus = ExitStatus::Failure;
    }
  }
  return Code(exitStatus);
}

}  // namespace App
