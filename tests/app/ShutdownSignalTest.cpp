// SIGTERM to a running game leaves it as closing the window does: focus lost, paused (the game
// saves), the store flushed, exit status 0.
#include <gtest/gtest.h>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

TEST(ShutdownSignal, SigtermSavesAndFlushesTheStoreBeforeLeaving) {
  const auto folder = FreshFolder("sigterm");
  const auto data = folder / "data";
  // Paced like a window, with levels enough never to finish by itself.
  ProgramProcess game({"--headless", "--realtime", "--levels", "1000", "--data-dir", data.string()}, folder);
  ASSERT_TRUE(game.Started());
  // The haptics record gets its first line at the end of the first frame: the game is in its
  // loop, its signal handlers in place.
  const auto record = data / "services" / "haptics.jsonl";
  const auto written = [&] {
    std::error_code ec;
    return std::filesystem::exists(record, ec) && std::filesystem::file_size(record, ec) > 0;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!written() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(written()) << game.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0) << game.Err();

  const ProgramResult dump = RunProgram({"store", "dump", "--data-dir", data.string()}, folder);
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"vesk_inventory\""), std::string::npos) << "nothing was saved:\n" << dump.out;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace App::Testing
