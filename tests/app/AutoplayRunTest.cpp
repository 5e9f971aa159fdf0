// The built-in player through the real program: three whole levels with upgrades, progress in
// the store, and a second run continuing from there.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Collects only standard output, in blocks until the pipe closes; a command that fails shows up
// when the caller parses the text.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(AutoplayRun, PlaysThreeLevelsBuysUpgradesAndASecondRunContinues) {
  // The process id keeps test processes running at the same time out of each other's folders;
  // leftovers under a reused id are removed next.
  const fs::path dir = fs::temp_directory_path() / ("kf-autoplay-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string exe = KF_KETTERFALL_EXE;
  // Both runs and the store dump get this same folder, which is how progress carries over.
  const std::string data = " --data-dir " + (dir / "data").string();
  auto play = [&](const std::string& report) {
    const int status = std::system((exe + " --headless --log-level error --levels 3 --buy Earning,Height --report " +
                                    (dir / report).string() + data + " > /dev/null 2>&1").c_str());
    // system returns a wait status, not the exit code, so it has to be decoded. EXPECT is used
    // because ASSERT cannot return from a lambda that yields a value.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dir / report);
    return nlohmann::json::parse(in);
  };
  fs::create_directories(dir);
  const auto first = play("first.json");
  // Stops here on a wrong count, since the loop below indexes these entries.
  ASSERT_EQ(first["levels"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first["levels"][i]["index"], i);
    EXPECT_TRUE(first["levels"][i]["success"].get<bool>());
    EXPECT_GT(first["levels"][i]["moneyEarned"].get<int>(), 0);
  }
  EXPECT_EQ(first["final"]["completedLevelCount"], 3);
  EXPECT_GT(first["final"]["upgrades"]["Earning"]["level"].get<int>(), 0) << "autoplay bought Earning";
  EXPECT_EQ(first["final"]["upgrades"]["Helmet"]["level"], 0) << "Helmet was not asked for";

  // The store holds the progress the report shows.
  const auto dump = nlohmann::json::parse(Capture(exe + " store dump" + data));
  std::map<std::string, nlohmann::json> store;
  for (const auto& entry : dump) store[entry["key"]] = entry["value"];
  EXPECT_EQ(store["CompletedLevelCount"], 3);
  EXPECT_EQ(store["upgrade_Earning"], first["final"]["upgrades"]["Earning"]["level"]);
  // The inventory is stored as JSON inside a string, so it is parsed a second time.
  const auto inventory = nlohmann::json::parse(store["vesk_inventory"].get<std::string>());
  EXPECT_EQ(inventory["inventories"][0]["records"][0]["quantity"], first["final"]["money"]);

  const auto second = play("second.json");
  ASSERT_EQ(second["levels"].size(), 3u);
  EXPECT_EQ(second["levels"][0]["index"], 3) << "the second run continues from the stored count";
  // Indexes count from zero and tags from one, so index 3 carries L04.
  EXPECT_EQ(second["levels"][0]["tag"], "L04");
  EXPECT_EQ(second["final"]["completedLevelCount"], 6);
  fs::remove_all(dir);
}

}  // namespace
