// SIGTERM to a running game leaves it as closing the window does: focus lost, paused (the game
// saves), the store flushed, exit status 0, and without waiting for outside requests.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ScriptedHttpServer.h"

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

// A request whose server never answers is cancelled by the quit, not waited out to its timeout:
// both a real one and one the settings hold back, in a fast headless run whose frame waits for it.
TEST(ShutdownSignal, SigtermCancelsRequestsInFlightInsteadOfWaitingOutTheirTimeout) {
  ::Testing::ScriptedHttpServer server({{"/silent", {200, "", true}}});
  const struct {
    const char* name;
    nlohmann::json http;
  } cases[] = {{"a silent server", nlohmann::json::object()},
               {"held back by the settings", {{"neverAnswers", {server.Url("/")}}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = FreshFolder("sigterm-http");
    const auto data = folder / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "services.json")
        << nlohmann::json{{"ipLookup", {{"services", {server.Url("/silent")}}, {"timeoutSeconds", 30}}}, {"http", c.http}};
    ProgramProcess game({"--headless", "--levels", "1", "--data-dir", data.string()}, folder);
    ASSERT_TRUE(game.Started());
    const auto asked = [&] { return !server.Asked().empty() || std::filesystem::exists(data / "services"); };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!asked() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto signalled = std::chrono::steady_clock::now();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(40)), 0) << game.Err();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    EXPECT_LT(seconds, 5.0) << "the quit waited for the request's timeout";
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace App::Testing
