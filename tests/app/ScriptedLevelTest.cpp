// A scripted press-and-hold plays the first level to its end; equal seeds and input give equal
// reports apart from the wall time.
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

// Plays the same script twice in separate processes and compares the two JSON reports.
// PlayScripted expects hold.json to be in `dir` already and gives each run its own report and data
// folder by `name`, so the second starts without the first one's saved progress. A report that
// does not parse comes back as a discarded value instead of an exception, which the test checks
// before reading any field.
nlohmann::json PlayScripted(const fs::path& dir, const std::string& name) {
  const fs::path report = dir / (name + ".json");
  const std::string command = std::string(KF_KETTERFALL_EXE) + " --headless --log-level error --script " +
                              (dir / "hold.json").string() + " --report " + report.string() + " --data-dir " +
                              (dir / name).string() + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::ifstream in(report);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ScriptedLevel, HoldScriptPlaysTheFirstLevelAndReportsItTheSameWayTwice) {
  const fs::path dir = fs::temp_directory_path() / ("kf-scripted-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "hold.json")
      << R"([{"t": 1.0, "down": [540, 960]}, {"t": 3.5, "up": true}, {"t": 16.0, "tap": "Success/Collect"}])";

  auto first = PlayScripted(dir, "a");
  auto second = PlayScripted(dir, "b");
  ASSERT_FALSE(first.is_discarded());
  ASSERT_EQ(first["levels"].size(), 1u);
  const auto& level = first["levels"][0];
  EXPECT_EQ(level["index"], 0);
  EXPECT_EQ(level["tag"], "L01");
  EXPECT_GT(level["stack"].get<int>(), 0);
  // The hold lasts from t = 1.0 to t = 3.5.
  EXPECT_EQ(level["rolls"], 3) << "a 2.5 s hold completes three rolls";
  // With no obstacle broken, the payout sum below would check the rolls alone.
  EXPECT_GT(level["obstaclesBroken"].get<int>(), 0);
  // Every roll and break paid the level-0 reward of 5.
  EXPECT_EQ(level["moneyEarned"].get<int>(), 5 * (level["rolls"].get<int>() + level["obstaclesBroken"].get<int>()));
  EXPECT_TRUE(level["success"].get<bool>());
  EXPECT_GT(level["duration"].get<double>(), 2.5);
  EXPECT_EQ(first["final"]["completedLevelCount"], 1);
  // The script buys nothing and the store began empty, so the wallet holds just this level's
  // payout.
  EXPECT_EQ(first["final"]["money"], level["moneyEarned"]);

  // Wall time depends on the machine; everything else has to match exactly.
  first.erase("wallSeconds");
  second.erase("wallSeconds");
  EXPECT_EQ(first, second);
  fs::remove_all(dir);
}

}  // namespace
