// The game's sound through whole headless levels on the library's dummy output: which effects a
// level starts and in what order, the replays' crashes, the two switches, focus and pause, and a
// run with no device at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Autoplay.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/audio/GameAudioController.h"
#include "game/frame/GameController.h"
#include "sdk/audio/AudioRecord.h"
#include "support/FrameLoop.h"

namespace {

namespace fs = std::filesystem;
using Game::Scripts::Controllers::GameController;
using Engine::Audio::MusicState;

// The environment's driver would win over the ones these tests ask for.
const bool DRIVER_FROM_TESTS = (::unsetenv("SDL_AUDIODRIVER"), true);

// These tests run the real main scene on a runtime with its own data folder and compare two views
// of the sound. The audio record lists what the game asked for, and the mixer tells what is
// sounding. Start has to come first in each test, because World, Mixer and Lines all depend on the
// runtime it creates. With no device there is no mixer, yet the record is still kept, which the
// last test relies on.
class GameAudio : public ::testing::Test {
 protected:
  void Start(const std::string& driver = "dummy", int sfx = 1, int music = 1) {
    // The process id and the test's name together give each test its own folder, even when tests
    // run in parallel.
    dir = fs::temp_directory_path() / ("kf-audio-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Engine::RuntimeOptions options;
    options.dataDir = dir;
    std::string error;
    runtime = Engine::Runtime::Create(std::move(options), &error);
    // A failed ASSERT here leaves only Start, not the test that called it.
    ASSERT_TRUE(runtime) << error;
    // The switches go into the store before the scene is loaded, so the game finds them at
    // start-up. Set later, they could not show that music switched off beforehand never starts.
    runtime->Store().SetInt(GameController::SFX_ENABLED_KEY, sfx);
    runtime->Store().SetInt(GameController::MUSIC_ENABLED_KEY, music);
    Content::RegisterAll(World());
    Sdk::Audio::AudioRecord::Configure(World(), dir);
    Engine::Audio::AudioSystem::Of(World()).OpenDevice({.driver = driver});
    World().LoadSceneNow(Content::MAIN_SCENE);
  }
  void TearDown() override {
    // The runtime works inside dir, so it has to be gone before the folder is deleted.
    runtime.reset();
    fs::remove_all(dir);
  }
  void PlayOneLevel() {
    // The autoplay object has to live until RunUntil returns, since it is what plays the level.
    // The assertion fails if no level completes within the limit.
    App::Autoplay autoplay(World(), {});
    ASSERT_TRUE(Testing::RunUntil(World(), [] { return GameController::CompletedLevelCount() >= 1; }, 4000));
  }

  Engine::World& World() { return runtime->GetWorld(); }
  // This is null when no device could be opened. Tests on the dummy driver use the result without
  // a check.
  Engine::Audio::AudioMixer* Mixer() { return Engine::Audio::AudioSystem::Of(World()).Mixer(); }
  const std::deque<nlohmann::ordered_json>& Lines() { return Sdk::Audio::AudioRecord::Current().Lines(); }
  std::vector<std::string> Effects() {
    std::vector<std::string> names;
    for (const auto& line : Lines())
      if (line["call"] == "effect") names.push_back(line["name"]);
    return names;
  }
  std::vector<std::string> MusicActions() {
    std::vector<std::string> actions;
    for (const auto& line : Lines())
      if (line["call"] == "music") actions.push_back(line["action"]);
    return actions;
  }

  fs::path dir;
  std::unique_ptr<Engine::Runtime> runtime;
};

// Matching by prefix lets one word stand for a family of names, as "break_tier" does for any name
// that begins with it. The result is the index of the first match, or -1 when there is none.
std::ptrdiff_t First(const std::vector<std::string>& names, const std::string& prefix) {
  auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
  return it == names.end() ? -1 : it - names.begin();
}

TEST_F(GameAudio, AHeadlessLevelSoundsItsEventsInOrderAndItsReplaysCrashAgain) {
  Start();
  PlayOneLevel();
  const auto names = Effects();
  const auto launch = First(names, "launch"), roll = First(names, "roll"), crash = First(names, "break_tier"),
             land = First(names, "land"), coin = First(names, "coin");
  // A sound that was not heard has index -1. With launch at 0 or above, each following comparison
  // therefore also proves that its later sound was heard.
  ASSERT_GE(launch, 0);
  EXPECT_LT(launch, roll);
  EXPECT_LT(roll, crash);
  EXPECT_LT(crash, land);
  EXPECT_LT(land, coin);
  for (const char* name : {"whoosh", "praise", "bone_hit", "confetti", "panel_open", "tap"})
    EXPECT_GE(First(names, name), 0) << name << " was not heard";
  // Recording a name does not prove it can be played, so each one is also looked up in the mixer.
  for (const std::string& name : names) EXPECT_TRUE(Mixer()->HasEffect(name)) << name << " has no sound to play";

  // The two replays break the stack again and land again.
  EXPECT_EQ(std::count(names.begin(), names.end(), "land"), 3);
  // The search begins after the first landing, so breaks from the live fall do not count, only
  // those of the replays.
  EXPECT_TRUE(std::any_of(names.begin() + land + 1, names.end(), [](const std::string& n) { return n.rfind("break_tier", 0) == 0; }));

  // The spin's whooshes rise with its speed.
  std::vector<double> whooshPitch;
  for (const auto& line : Lines())
    if (line["call"] == "effect" && line["name"] == "whoosh") whooshPitch.push_back(line["pitch"]);
  // This has to stop the test on failure, because front and max_element below need a list that is
  // not empty.
  ASSERT_GE(whooshPitch.size(), 2u);
  // The pitches need not rise at every step; some whoosh has to lie more than 0.1 above the first.
  EXPECT_GT(*std::max_element(whooshPitch.begin(), whooshPitch.end()), whooshPitch.front() + 0.1);

  // The file holds what was recorded, in the record's shape.
  World().RunFrame();
  std::ifstream in(dir / "services" / "audio.jsonl");
  std::string text;
  std::vector<nlohmann::ordered_json> file;
  while (std::getline(in, text)) file.push_back(nlohmann::ordered_json::parse(text));
  // The file has one line more than Lines: the run_started line at its head, which is not kept in
  // memory.
  ASSERT_EQ(file.size(), Lines().size() + 1);
  EXPECT_EQ(file.front()["call"], "run_started");
  const auto effect = *std::find_if(file.begin(), file.end(), [](const auto& line) { return line["call"] == "effect"; });
  std::vector<std::string> keys;
  // The ordered JSON type keeps keys as written, so this checks their order as well as their
  // names.
  for (const auto& [key, value] : effect.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "call", "name", "volume", "pitch", "pan"})) << effect.dump();
  EXPECT_EQ(MusicActions(), std::vector<std::string>{"play"});
}

TEST_F(GameAudio, WithEffectsOffNoEffectIsRecordedOrHeardAndTheMusicStillPlays) {
  Start("dummy", /*sfx*/ 0);
  PlayOneLevel();
  // The message is built only when the check fails, so front is never called on an empty list.
  EXPECT_TRUE(Effects().empty()) << Effects().front();
  EXPECT_EQ(Mixer()->SoundingVoices(), 0);
  EXPECT_EQ(Mixer()->Music(), MusicState::Playing);
}

TEST_F(GameAudio, TurningEffectsOffCutsTheVoicesSoundingAndStopsRecording) {
  Start();
  auto* audio = World().FindFirst<Game::Scripts::Audio::GameAudioController>();
  ASSERT_NE(audio, nullptr);
  audio->PlayCue("land");
  ASSERT_EQ(Mixer()->SoundingVoices("land"), 1);
  GameController::Instance()->SetSfxEnabled(false);
  // The switch is given one frame to take effect before the voices are counted.
  World().RunFrame();
  EXPECT_EQ(Mixer()->SoundingVoices(), 0);
  const auto before = Effects().size();
  audio->PlayCue("land");
  // With effects off a cue leaves no trace even in the record; after switching on again the same
  // cue adds exactly one line.
  EXPECT_EQ(Effects().size(), before);
  GameController::Instance()->SetSfxEnabled(true);
  World().RunFrame();
  audio->PlayCue("land");
  EXPECT_EQ(Effects().size(), before + 1);
}

TEST_F(GameAudio, TheMusicSwitchStopsTheLoopAtOnceAndStartsItAgain) {
  Start();
  World().RunFrame();
  ASSERT_EQ(Mixer()->Music(), MusicState::Playing);
  GameController::Instance()->SetMusicEnabled(false);
  World().RunFrame();
  EXPECT_NE(Mixer()->Music(), MusicState::Playing);
  EXPECT_EQ(MusicActions(), (std::vector<std::string>{"play", "stop"}));
  GameController::Instance()->SetMusicEnabled(true);
  World().RunFrame();
  EXPECT_EQ(Mixer()->Music(), MusicState::Playing);
  EXPECT_EQ(MusicActions(), (std::vector<std::string>{"play", "stop", "play"}));
}

TEST_F(GameAudio, MusicSwitchedOffBeforeStartUpNeverStarts) {
  Start("dummy", 1, /*music*/ 0);
  // Thirty frames give a music start that comes late the chance to show.
  for (int i = 0; i < 30; ++i) World().RunFrame();
  EXPECT_EQ(Mixer()->Music(), MusicState::Stopped);
  EXPECT_TRUE(MusicActions().empty());
}

TEST_F(GameAudio, LosingFocusOrPausingPausesTheMusicUntilBothAreBack) {
  Start();
  World().RunFrame();
  World().BroadcastFocus(false);
  // No frame runs in between: the music has to be paused by the time the broadcast returns.
  EXPECT_EQ(Mixer()->Music(), MusicState::Paused);
  World().BroadcastPause(true);
  World().BroadcastFocus(true);
  World().RunFrame();
  // Focus is back but the pause still holds, so one reason is enough to keep the music silent.
  EXPECT_EQ(Mixer()->Music(), MusicState::Paused) << "still paused";
  World().BroadcastPause(false);
  EXPECT_EQ(Mixer()->Music(), MusicState::Playing);
  // Four broadcasts leave one pause and one resume, because only real changes of the music's state
  // are recorded.
  EXPECT_EQ(MusicActions(), (std::vector<std::string>{"play", "pause", "resume"}));
}

TEST_F(GameAudio, WithoutADeviceTheLevelPlaysOnWithOneWarningAndTheSameRecord) {
  auto sink = std::make_shared<Engine::MemoryLogSink>();
  // The sink is added before Start, as opening the device is part of Start and its warning would
  // be missed otherwise.
  Engine::Log::AddSink(sink);
  Start("no-such-driver");
  PlayOneLevel();
  Engine::Log::RemoveSink(sink);
  EXPECT_EQ(Mixer(), nullptr);
  // Only entries of at least Warning severity that begin with "Audio:" count, so messages from
  // other parts do not disturb the result.
  const auto audioWarnings = std::count_if(sink->entries.begin(), sink->entries.end(), [](const Engine::LogEntry& e) {
    return e.severity >= Engine::LogSeverity::Warning && e.message.rfind("Audio:", 0) == 0;
  });
  EXPECT_EQ(audioWarnings, 1);
  const auto names = Effects();
  EXPECT_GE(First(names, "launch"), 0);
  EXPECT_GE(First(names, "land"), 0);
  EXPECT_EQ(MusicActions(), std::vector<std::string>{"play"});
}

}  // namespace
