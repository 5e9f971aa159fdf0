// `ketterfall replay export`: a scripted level's crash, kept by the game in its data folder, drawn
// offscreen and written as an animated WebP that decodes, moves and is the same file every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <webp/demux.h>

#include "app/replay/CrashSaver.h"
#include "app/replay/LastCrashKeeper.h"
#include "engine/core/World.h"
#include "game/replay/CrashRecording.h"
#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

// Runs the game once with a script, shares the data folder that run leaves behind, and lets the
// tests turn its recorded crash into pictures through the command line or through the saver
// object. Exports are judged from outside: by exit status, by the printed text and by decoding the
// resulting file back into raw canvases. The fixture's folder and the result of the scripted run
// are static, so tests that need the recording first assert that the run succeeded, and they write
// to separate names or folders to keep out of each other's way.
struct Animation {
  int width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> frames;  // RGBA canvases
  int endMs = 0;                                  // when the last frame starts
  int lastDurationMs = 0;
};

// Reads the file in binary mode. A file that cannot be opened gives an empty vector, not an error,
// so callers comparing two files also check that the bytes are not empty.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives nullopt when no decoder can be made from the bytes. The frame loop simply ends when the
// decoder has no further frame to give, so callers check size, frame count and end time as well as
// the optional.
std::optional<Animation> Decode(const std::filesystem::path& file) {
  // The decoder reads from this buffer through the WebPData pointer without owning it, so the
  // vector has to live until the decoder is deleted.
  const std::vector<std::uint8_t> bytes = Bytes(file);
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return std::nullopt;
  WebPAnimInfo info;
  Animation a;
  if (WebPAnimDecoderGetInfo(decoder, &info)) {
    a.width = static_cast<int>(info.canvas_width);
    a.height = static_cast<int>(info.canvas_height);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
      // The canvas belongs to the decoder and is reused for the next frame, so it is copied here.
      // At 540 by 960 one copy is 540 * 960 * 4 = 2,073,600 bytes.
      a.frames.emplace_back(canvas, canvas + static_cast<std::size_t>(a.width) * a.height * 4);
      a.endMs = timestamp;  // the end of the frame just decoded
    }
  }
  WebPAnimDecoderDelete(decoder);
  return a;
}

// Average absolute difference per byte, over all four channels: {10, 20} against {14, 20} gives 4
// / 2 = 2.0. Both buffers must have the same size and must not be empty, as the first one's size
// bounds the loop and is the divisor.
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / static_cast<double>(a.size());
}

class ReplayCommand : public ::testing::Test {
 protected:
  // Playing the level is the slow part, so it runs once before the first test of the suite. The
  // outcome is only stored here; the tests assert on it and print the program's error output.
  static void SetUpTestSuite() {
    folder = FreshFolder("replay");
    data = folder / "data";
    // The first level played by a script, to its game-over panel and on.
    played = RunProgram({"--headless", "--script", KF_SOURCE_DIR "/docs/shots.json", "--levels", "1", "--data-dir",
                         data.string()},
                        folder);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

  // An export; skips the test when GL is missing.
  ProgramResult Export(std::vector<std::string> extra) {
    std::vector<std::string> args{"replay", "export"};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramResult r = RunProgram(args, folder);
    // GTEST_SKIP returns from the function it stands in, so it cannot end the test from this
    // helper. The flag carries the news to the test body, which has to look at it before asserting
    // on the exit status.
    if (r.err.find("no OpenGL") != std::string::npos || r.err.find("SDL video could not start") != std::string::npos)
      skipped = true;
    return r;
  }

  // Shared by the whole suite, so whatever one test writes below the folder is still there for the
  // next.
  static inline std::filesystem::path folder, data;
  static inline ProgramResult played;
  // Not static: googletest builds a new fixture object for each test, so one skipped export does
  // not mark the tests after it.
  bool skipped = false;
};

TEST_F(ReplayCommand, ExportsTheLastLevelsCrashAsAMovingPortraitAnimation) {
  ASSERT_EQ(played.status, 0) << played.err;
  std::string error;
  const auto crash = Game::Replay::LoadRecording(data / "replays" / "last-level.crash", &error);
  ASSERT_TRUE(crash) << error;
  ASSERT_GT(crash->frames.size(), 30u) << "a crash of less than a second";

  const ProgramResult r = Export({"--data-dir", data.string(), "--out", (folder / "crash.webp").string()});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("saved " + (folder / "crash.webp").string()), std::string::npos) << r.out;
  const auto a = Decode(folder / "crash.webp");
  ASSERT_TRUE(a) << "the file does not decode";
  EXPECT_EQ(a->width, 540);
  EXPECT_EQ(a->height, 960);
  // Frames that show the same picture as the one before are merged into a longer one, so the
  // count to check is the time: every recorded frame lasts 1/30 s.
  EXPECT_EQ(a->endMs, static_cast<int>(crash->frames.size() * 1000 / 30));
  // Merging may lower the number of pictures but not by half or more. With 90 recorded frames the
  // end time must be 90 * 1000 / 30 = 3000 ms, and between 46 and 90 pictures are accepted.
  ASSERT_GT(a->frames.size(), crash->frames.size() / 2);
  EXPECT_LE(a->frames.size(), crash->frames.size());
  const auto& first = a->frames.front();
  // First against middle, then middle against last, so an animation that freezes halfway through
  // fails too.
  EXPECT_GT(MeanDifference(first, a->frames[a->frames.size() / 2]), 2.0) << "the picture does not move";
  EXPECT_GT(MeanDifference(a->frames[a->frames.size() / 2], a->frames.back()), 1.0) << "the picture does not move";
}

TEST_F(ReplayCommand, TwoExportsOfTheSameLevelAreTheSameFile) {
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string level = (data / "replays" / "last-level.crash").string();
  const ProgramResult one = Export({"--level-file", level, "--out", (folder / "one.webp").string(), "--width", "270"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(Export({"--level-file", level, "--out", (folder / "two.webp").string(), "--width", "270"}).status, 0);
  // Two files that are both missing would compare as equal, hence the check for emptiness. The
  // comparison sits inside EXPECT_TRUE so that a failure does not print the contents of both
  // files.
  const auto bytes = Bytes(folder / "one.webp");
  EXPECT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == Bytes(folder / "two.webp"));
  const auto small = Decode(folder / "one.webp");
  ASSERT_TRUE(small);
  // Only the width was given; the height follows from the 540 by 960 shape, as 270 * 960 / 540 =
  // 480.
  EXPECT_EQ(small->width, 270);
  EXPECT_EQ(small->height, 480);
}

TEST_F(ReplayCommand, WithoutAnOutputNamesThePictureAfterTheLevelAndItsMoneyInTheReplaysFolder) {
  ASSERT_EQ(played.status, 0) << played.err;
  const ProgramResult r = Export({"--data-dir", data.string(), "--width", "90"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(data / "replays"))
    if (entry.path().extension() == ".webp") pictures.push_back(entry.path().filename().string());
  // Exactly one picture is expected in the shared replays folder, so other tests must send theirs
  // elsewhere. A new test that exports there would break this count.
  ASSERT_EQ(pictures.size(), 1u);
  // rfind with position 0 can match only at the start, which makes it a prefix test. The amount of
  // money after the prefix is left open.
  EXPECT_EQ(pictures[0].rfind("crash-level-1-money-", 0), 0u) << pictures[0];
  EXPECT_NE(r.out.find(pictures[0]), std::string::npos) << "it does not say where the picture went: " << r.out;
}

TEST_F(ReplayCommand, ThePanelsSaverExportsInTheBackgroundAndSaysWhereThePictureWent) {
  ASSERT_EQ(played.status, 0) << played.err;
  std::string error;
  auto crash = Game::Replay::LoadRecording(data / "replays" / "last-level.crash", &error);
  ASSERT_TRUE(crash) << error;
  // A data folder of its own, so the saver starts without a crash and the pictures of the other
  // tests are not mixed in.
  const auto other = folder / "saver";
  Engine::World world;
  App::Replay::LastCrashKeeper keeper(other);
  App::Replay::CrashSaver saver(world, keeper, other, KF_KETTERFALL_EXE);
  EXPECT_FALSE(saver.HasCrash());
  keeper.Keep(std::move(*crash));
  // Asked straight after Keep without a Wait in between: the crash has to count as available even
  // if it is still being written.
  ASSERT_TRUE(saver.HasCrash());
  saver.Save();
  using Phase = Game::Replay::CrashSaveStatus::Phase;
  // Save returns at once: the export goes on while the caller's frames run.
  EXPECT_EQ(saver.Status().phase, Phase::Saving);
  // A set, so polls that see the same percentage count once: readings of 0, 0, 5 and 9 make three
  // values, the fewest that pass.
  std::set<int> progress;
  // Bounds the wait, so an export that hangs fails the Saved assertion below instead of blocking
  // the test run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  Game::Replay::CrashSaveStatus status = saver.Status();
  while (status.phase == Phase::Saving && std::chrono::steady_clock::now() < deadline) {
    if (status.total > 0) progress.insert(status.Percent());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    status = saver.Status();
  }
  // This export does not go through the fixture's helper, so a missing OpenGL is recognised from
  // the saver's own error text.
  if (status.phase == Phase::Failed && status.error.find("OpenGL") != std::string::npos) GTEST_SKIP() << status.error;
  ASSERT_EQ(status.phase, Phase::Saved) << status.error;
  EXPECT_GT(progress.size(), 2u) << "the progress did not move";
  EXPECT_EQ(std::filesystem::path(status.where).parent_path(), other / "replays");
  EXPECT_EQ(std::filesystem::path(status.where).filename().string().rfind("crash-level-1-money-", 0), 0u) << status.where;
  const auto a = Decode(status.where);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 540);
}

TEST_F(ReplayCommand, QuittingDuringASaveStopsTheExportAndLeavesNoPartOfAPicture) {
  ASSERT_EQ(played.status, 0) << played.err;
  std::string error;
  auto crash = Game::Replay::LoadRecording(data / "replays" / "last-level.crash", &error);
  ASSERT_TRUE(crash) << error;
  const auto other = folder / "quit";
  {
    // Leaving this block destroys the saver first, then the keeper and the world, which plays the
    // part of quitting. The folder is examined only after all three are gone.
    Engine::World world;
    App::Replay::LastCrashKeeper keeper(other);
    App::Replay::CrashSaver saver(world, keeper, other, KF_KETTERFALL_EXE);
    keeper.Keep(std::move(*crash));
    saver.Save();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until at least two frames are done, so the export is truly under way when it is cut
    // off. The phase check ends the wait early if the export finishes or fails.
    while (saver.Status().done < 2 && saver.Status().phase == Game::Replay::CrashSaveStatus::Phase::Saving &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // If the export were already over, the empty-handed result below would prove nothing about
    // stopping it.
    ASSERT_EQ(saver.Status().phase, Game::Replay::CrashSaveStatus::Phase::Saving) << saver.Status().error;
  }
  for (const auto& entry : std::filesystem::directory_iterator(other / "replays"))
    EXPECT_EQ(entry.path().filename(), "last-level.crash") << "left behind: " << entry.path();
}

TEST_F(ReplayCommand, NeverWritesOverTheStoreWhereverTheOutputLeads) {
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string level = (data / "replays" / "last-level.crash").string();
  // Without --data-dir the folder is the default one, here through XDG_DATA_HOME.
  const auto home = folder / "xdg";
  std::filesystem::create_directories(home);
  // Creating the link fails if the name is already taken. Removing a symbolic link takes away the
  // link itself and leaves the folder it points to.
  std::filesystem::remove(home / "ketterfall");
  std::filesystem::create_directory_symlink(data, home / "ketterfall");
  const auto before = Bytes(data / "prefs.db");
  ASSERT_FALSE(before.empty());
  const struct {
    std::vector<std::string> args;
  } cases[] = {
      {{"--data-dir", data.string(), "--out", (data / "prefs.db").string()}},
      {{"--data-dir", data.string(), "--out", (data / "prefs.db-wal").string()}},
      {{"--data-dir", data.string(), "--out", (data / "replays" / ".." / "prefs.db").string()}},
      {{"--out", (data / "prefs.db").string()}},
  };
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  // The checks in the loop are EXPECT and not ASSERT: an early return would leave XDG_DATA_HOME
  // set for later tests in this process.
  for (const auto& c : cases) {
    // The level file is a valid one, so the refusal can only be due to where the output leads.
    std::vector<std::string> args{"replay", "export", "--level-file", level, "--width", "16"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunProgram(args, folder);
    EXPECT_EQ(r.status, 2) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find("store's own file"), std::string::npos) << r.err;
  }
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(Bytes(data / "prefs.db") == before);
  // An output opened before the refusal would leave an empty file under this name.
  EXPECT_FALSE(std::filesystem::exists(data / "prefs.db-wal"));
}

TEST_F(ReplayCommand, ALevelFileLongerThanTheLongestCrashIsCutThere) {
  ASSERT_EQ(played.status, 0) << played.err;
  std::string error;
  auto crash = Game::Replay::LoadRecording(data / "replays" / "last-level.crash", &error);
  ASSERT_TRUE(crash) << error;
  // A file made elsewhere: 21 s of frames (the recorded ones over and over), past the 20 s
  // replay_export.json keeps.
  const auto recorded = crash->frames;
  // The frames were copied out first because the loop below refills the list from them. The copy
  // must not be empty, as its size is the divisor of the modulo.
  crash->frames.clear();
  for (int i = 0; i < 21 * crash->fps; ++i) crash->frames.push_back(recorded[static_cast<std::size_t>(i) % recorded.size()]);
  const auto longer = folder / "long.crash";
  ASSERT_TRUE(Game::Replay::SaveRecording(*crash, longer, &error)) << error;
  const ProgramResult r = Export({"--level-file", longer.string(), "--out", (folder / "long.webp").string(), "--width", "16"});
  if (skipped) GTEST_SKIP() << "no OpenGL context";
  ASSERT_EQ(r.status, 0) << r.err;
  // At 30 frames a second, 630 frames go in, 20 * 30 = 600 must be reported, and the decoded
  // animation must end at exactly 20000 ms.
  EXPECT_NE(r.out.find("(" + std::to_string(20 * crash->fps) + " frames"), std::string::npos) << r.out;
  const auto a = Decode(folder / "long.webp");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->endMs, 20000);
}

TEST_F(ReplayCommand, RefusesBadArgumentsAndFilesThatAreNotACrashWritingNothing) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // program is started.
  std::ofstream(folder / "garbage.crash") << "not a crash";
  const auto empty = FreshFolder("replay-empty");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"replay"}, "export"},
      {{"replay", "import"}, "unknown replay command"},
      {{"replay", "export", "--level-file", (folder / "garbage.crash").string(), "--out", (folder / "x.webp").string()},
       "not a recorded crash"},
      {{"replay", "export", "--level-file", (folder / "none.crash").string(), "--out", (folder / "x.webp").string()},
       "no level file"},
      {{"replay", "export", "--data-dir", empty.string(), "--out", (folder / "x.webp").string()}, "no crash recorded yet"},
      {{"replay", "export", "--width", "12"}, "--width"},
      {{"replay", "export", "--width", "2x"}, "--width"},
      {{"replay", "export", "--out"}, "needs a value"},
      {{"replay", "export", "--speed", "2"}, "unknown option --speed"},
      {{"replay", "export", "--width", "90", "--width=100"}, "option --width is given twice"},
      {{"replay", "export", "--data-dir", data.string(), "--out", (folder / "no" / "x.webp").string()}, "no folder"},
  };
  // Each case must end with status 2 and name its own reason, so a refusal for some other cause
  // does not pass.
  for (const auto& c : cases) {
    const ProgramResult r = RunProgram(c.args, folder);
    EXPECT_EQ(r.status, 2) << c.args.back() << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "x.webp"));
  // The missing output folder has to be reported, not created.
  EXPECT_FALSE(std::filesystem::exists(folder / "no"));
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace App::Testing
