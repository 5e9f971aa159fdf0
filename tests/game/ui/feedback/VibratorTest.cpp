// The haptics facade over the recording adapter: throttled pulses, the global switch, and the
// lines the adapter writes to the data folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "game/frame/CoroutineController.h"
#include "game/ui/feedback/VibrationController.h"
#include "game/ui/feedback/Vibrator.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/records/RecordReader.h"
#include "support/FrameLoop.h"

namespace {

using Game::Scripts::Controllers::CoroutineController;
using Game::Scripts::Controllers::VibrationController;
using Game::Scripts::Helpers::Vibrator;
using Sdk::Haptics::Haptics;
using Sdk::Haptics::RecordingHaptics;

// Sends pulses through the static Vibrator functions and checks what the recording adapter keeps
// of them. Start builds a world, adds a VibrationController, without which nothing plays, and then
// configures the recorder, which counts played pulses and queues JSON lines until a frame ends,
// Flush is called or the runtime goes away. Tests read the count, the parsed lines of the latest
// run or the raw file. FreshFolder keys its path by name and process id and deletes old content,
// so separate test processes do not share a record.
std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kf-haptics-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// A file that does not exist yet gives an empty list. A last line without a newline is still
// returned, which the torn-line test relies on.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The "call" of each line, run_started excluded.
std::vector<std::string> Calls(const std::vector<std::string>& lines) {
  std::vector<std::string> calls;
  for (const auto& line : lines) {
    // Parsing throws on a torn line, so callers pass complete lines only.
    auto call = nlohmann::json::parse(line).at("call").get<std::string>();
    if (call != "run_started") calls.push_back(call);
  }
  return calls;
}

// Holds one world and its recorder. Start may be called again within a test, which replaces both.
class Haptic : public ::testing::Test {
 protected:
  // A world with the game's timed-callback host (or without) and the haptics controller; the
  // record goes to a fresh folder unless the test names one.
  void Start(std::optional<std::filesystem::path> dataDir = std::nullopt, bool withCoroutines = true) {
    // The default name is that of the running test, so a second Start in the same test reuses the
    // path after clearing it.
    if (!dataDir) dataDir = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    runtime.reset();  // one world at a time
    runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
    // An ASSERT in a helper leaves only the helper, not the test that called it.
    ASSERT_TRUE(runtime);
    if (withCoroutines) World().CreateObject("CoroutineController").AddComponent<CoroutineController>();
    World().CreateObject("VibrationController").AddComponent<VibrationController>();
    // Taken anew for the world just created; a pointer kept from an earlier Start must not be
    // used.
    record = &Haptics::Configure(World(), std::move(dataDir));
  }
  void TearDown() override { runtime.reset(); }
  Engine::World& World() { return runtime->GetWorld(); }
  void RunFor(double seconds) {
    // The loop below stops a hair before the end time, so rounding in the summed frame times does
    // not cost an extra frame.
    const double end = World().TimeData().time + seconds;
    while (World().TimeData().time < end - 1e-9) World().RunFrame();
  }
  // What the record holds of this run so far (the pending lines written out first).
  std::vector<nlohmann::ordered_json> RunLines() const {
    record->Flush();
    std::vector<nlohmann::ordered_json> lines;
    // The record lies at <folder>/services/haptics.jsonl, so two steps up give the data folder the
    // reader expects. This needs a record path, so it cannot be used in a test without a data
    // folder.
    for (auto& line : Sdk::Records::ReadRecord(record->RecordPath()->parent_path().parent_path(), "haptics")) {
      // Each run header drops what came before it, so the result begins with the header of the
      // latest run.
      if (line["call"] == "run_started") lines.clear();
      lines.push_back(std::move(line));
    }
    return lines;
  }
  // Gives call names only, without the run header: a run that only flipped the switch yields just
  // "enabled".
  std::vector<std::string> RunCalls() const {
    record->Flush();
    return Sdk::Records::CallsOfLastRun(record->RecordPath()->parent_path().parent_path(), "haptics");
  }
  int Presets(const std::string& name) const {
    int n = 0;
    // Adds 1 for a match and 0 otherwise. The call is tested first because other lines may have no
    // "name", and a const JSON object must not be indexed by a missing key.
    for (const auto& object : RunLines()) n += object["call"] == "preset" && object["name"] == name;
    return n;
  }

  std::unique_ptr<Engine::Runtime> runtime;
  // Not owned here; it belongs with the world set up by the latest Start.
  RecordingHaptics* record = nullptr;
};

// With an interval of 0.1 the pulse at 0.05 seconds is dropped and the one at about 0.12 plays.
// The loop repeats this without a CoroutineController, so throttling must not depend on that
// object being in the scene.
TEST_F(Haptic, TwoLightPulsesWithinTheIntervalPlayOnceWithOrWithoutTheTimedCallbackHost) {
  for (bool withCoroutines : {true, false}) {
    SCOPED_TRACE(withCoroutines ? "CoroutineController" : "own routine");
    Start(std::nullopt, withCoroutines);
    World().RunFrame();
    Vibrator::Light(0.1f);
    RunFor(0.05);
    Vibrator::Light(0.1f);
    EXPECT_EQ(Presets("LightImpact"), 1);
    EXPECT_EQ(record->PlayedCount(), 1);
    RunFor(0.07);  // past the interval since the first pulse
    Vibrator::Light(0.1f);
    EXPECT_EQ(Presets("LightImpact"), 2);
  }
}

TEST_F(Haptic, HeavyKeepsItsOwnMarkAndMediumIsNeverThrottled) {
  Start();
  World().RunFrame();
  // The one second interval outlasts the test, so the light mark is still set at the end, while
  // the heavy mark has its own, shorter life.
  Vibrator::Light(1.0f);
  Vibrator::Heavy(0.0f);
  Vibrator::Heavy(0.0f);
  for (int i = 0; i < 3; ++i) Vibrator::Medium();
  EXPECT_EQ(Presets("LightImpact"), 1);
  EXPECT_EQ(Presets("HeavyImpact"), 1) << "Heavy(0) clears on a later frame, not at once";
  EXPECT_EQ(Presets("MediumImpact"), 3);
  // Frames have to pass before a zero interval ends. They are far shorter than the light interval,
  // so Heavy plays again below and Light does not.
  World().RunFrame();
  World().RunFrame();
  Vibrator::Heavy(0.0f);
  Vibrator::Light(1.0f);
  EXPECT_EQ(Presets("HeavyImpact"), 2);
  EXPECT_EQ(Presets("LightImpact"), 1);
}

TEST_F(Haptic, SwitchedOffNothingPlaysAndTheLibraryIsToldNothingButTheSwitch) {
  Start();
  Vibrator::SetHapticsActive(false);
  EXPECT_FALSE(Vibrator::HapticsActive());
  Vibrator::Light(0.1f);
  Vibrator::Medium();
  Vibrator::Heavy(0.0f);
  Vibrator::Vibrate();
  Vibrator::Success();
  Vibrator::Failure();
  Vibrator::Haptic(Sdk::Haptics::HapticPreset::Selection);
  EXPECT_EQ(record->PlayedCount(), 0);
  // The muted calls must leave no lines at all, not even ones marked as skipped.
  EXPECT_EQ(RunCalls(), std::vector<std::string>{"enabled"});
  // No mark was left behind: switched on again, the first light pulse plays.
  Vibrator::SetHapticsActive(true);
  // No frame has run since the muted Light(0.1f), so a mark set by that call would still block
  // this one.
  Vibrator::Light(0.1f);
  EXPECT_EQ(record->PlayedCount(), 1);
}

TEST_F(Haptic, RecordLinesReachTheFileAtTheEndOfTheFrameInCallOrder) {
  const auto dir = FreshFolder("lines");
  Start(dir);
  // Only the path is built here; the recorder creates the file.
  const auto file = dir / "services" / "haptics.jsonl";
  ::Testing::RunFrames(World(), 30);  // 0.5 s in
  // These five calls fall between two frames, so they share one time stamp and can be told apart
  // only by their order.
  Vibrator::Vibrate();
  Vibrator::Success();
  Vibrator::Failure();
  Vibrator::StopHaptics();
  Vibrator::SetHapticsActive(false);
  // The file may already hold the run header, which Calls leaves out.
  EXPECT_EQ(Calls(FileLines(file)).size(), 0u) << "nothing but what earlier frames flushed";

  World().RunFrame();
  const auto lines = FileLines(file);
  // The run header plus the five calls.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], R"({"t": 0, "call": "run_started", "run": 1})");
  // The stamp is the time of the call, 30 frames / 60 = 0.5 seconds, although the line is written
  // by the following frame.
  EXPECT_EQ(lines[1], R"({"t": 0.5, "call": "constant", "amplitude": 1.0, "frequency": 0.0, "seconds": 0.2})");
  EXPECT_EQ(lines[2], R"({"t": 0.5, "call": "preset", "name": "Success"})");
  EXPECT_EQ(lines[3], R"({"t": 0.5, "call": "preset", "name": "Failure"})");
  EXPECT_EQ(lines[4], R"({"t": 0.5, "call": "stop"})");
  EXPECT_EQ(lines[5], R"({"t": 0.5, "call": "enabled", "on": false})");
}

// The file grows from 2 lines (header and pulse) to 4 after the second run, 5 with the torn line
// and 6 with the header of the third run.
TEST_F(Haptic, EachRunOnAFolderAppendsItsOwnNumberedRunAndKeepsEarlierLines) {
  const auto dir = FreshFolder("runs");
  const auto file = dir / "services" / "haptics.jsonl";
  Start(dir);
  World().RunFrame();
  Vibrator::Medium();
  runtime.reset();  // leaving flushes what is left
  ASSERT_EQ(FileLines(file).size(), 2u);

  // A crash tore the last line of the second run.
  Start(dir);
  // The number continues from the run already recorded in the folder.
  EXPECT_EQ(record->Run(), 2);
  Vibrator::Medium();
  // No frame ran since the pulse, so its line reaches the file only through the flush on leaving.
  runtime.reset();
  { std::ofstream(file, std::ios::app) << R"({"t": 3.2, "call": "pre)"; }

  Start(dir);
  EXPECT_EQ(record->Run(), 3);
  World().RunFrame();
  const auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], R"({"t": 0, "call": "run_started", "run": 1})");
  // Only this one line is parsed, because the list as a whole contains the torn one.
  EXPECT_EQ(Calls({lines[1]}), std::vector<std::string>{"preset"});
  EXPECT_EQ(lines[2], R"({"t": 0, "call": "run_started", "run": 2})");
  EXPECT_EQ(lines[4], R"({"t": 3.2, "call": "pre)") << "a torn line is never rewritten";
  // The torn text has no newline, so the recorder must end that line before writing its header, or
  // both would run together.
  EXPECT_EQ(lines[5], R"({"t": 0, "call": "run_started", "run": 3})") << "the new run starts on a line of its own";
}

TEST_F(Haptic, WithoutADataFolderNothingIsWrittenButWhatPlayedIsStillCounted) {
  // Built by hand because Start replaces a missing folder with a fresh one.
  runtime = Engine::Runtime::Create(Engine::RuntimeOptions{});
  ASSERT_TRUE(runtime);
  World().CreateObject("VibrationController").AddComponent<VibrationController>();
  record = &Haptics::Configure(World(), std::nullopt);
  Vibrator::Medium();
  World().RunFrame();
  // With no path RunLines and Presets cannot be used, so the checks go through the recorder's own
  // counters.
  EXPECT_FALSE(record->RecordPath().has_value());
  EXPECT_EQ(record->Run(), 1);
  EXPECT_EQ(record->PlayedCount(), 1);
}

TEST_F(Haptic, TheFacadeFindsTheControllerAgainOnceTheCachedOneIsGone) {
  Start();
  auto* first = World().FindFirst<VibrationController>();
  // Five seconds is longer than the test, so the last pulse can play only if the mark went away
  // with its controller.
  Vibrator::Light(5.0f);
  World().Destroy(first->Owner());
  // Lets the destruction go through before the facade looks for a controller again.
  World().RunFrame();
  Vibrator::Light(5.0f);
  EXPECT_EQ(Presets("LightImpact"), 1) << "no controller in the scene: nothing plays";
  World().CreateObject("VibrationController").AddComponent<VibrationController>();
  Vibrator::Light(5.0f);
  EXPECT_EQ(Presets("LightImpact"), 2) << "a fresh controller has no mark of the old one";
}

}  // namespace
