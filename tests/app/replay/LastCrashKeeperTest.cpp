// The kept crash on disk is always the newest one handed over, however many arrive while an
// older one is still being written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/replay/LastCrashKeeper.h"
#include "game/replay/CrashRecording.h"
#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

// A crash of `frames` frames of 30 shapes each, told apart by its money.
Game::Replay::CrashRecording Crash(int money, int frames) {
  Game::Replay::CrashRecording recording;
  recording.level = 1;
  recording.money = money;
  for (int i = 0; i < frames; ++i) {
    Game::Replay::CrashFrame frame;
    frame.shapes.resize(30);
    for (std::size_t s = 0; s < frame.shapes.size(); ++s) frame.shapes[s].position = {float(i), float(s), 0};
    recording.frames.push_back(std::move(frame));
  }
  return recording;
}

TEST(LastCrashKeeper, KeepsTheNewestCrashWhenSeveralArriveDuringAWrite) {
  const std::filesystem::path data = FreshFolder("crash-keeper");
  {
    App::Replay::LastCrashKeeper keeper(data);
    // The first is large, so the next ones arrive while it is being written.
    keeper.Keep(Crash(1, 2000));
    keeper.Keep(Crash(2, 10));
    keeper.Keep(Crash(3, 10));
    EXPECT_EQ(keeper.Wait(), "");
    EXPECT_EQ(keeper.KeptCount(), 3);
    std::string error;
    const auto kept = Game::Replay::LoadRecording(App::Replay::LastCrashPath(data), &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->money, 3);
    EXPECT_EQ(kept->frames.size(), 10u);

    // A later one, after the writer has gone quiet, replaces it in turn.
    keeper.Keep(Crash(4, 5));
    EXPECT_EQ(keeper.Wait(), "");
    const auto later = Game::Replay::LoadRecording(App::Replay::LastCrashPath(data), &error);
    ASSERT_TRUE(later) << error;
    EXPECT_EQ(later->money, 4);
  }
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace App::Testing
