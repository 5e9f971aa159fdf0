// A seeded headless run is a fixed function of its seed and its inputs: three autoplayed levels
// with upgrades give, to the last figure, the report recorded in data/ (wall time aside). Work
// meant to make the frame cheaper must leave it as it is; a change meant to change play records
// it again (the command is below).
//
//   ketterfall --headless --levels 3 --buy Earning,Height --seed 7 --data-dir "$(mktemp -d)" --report tests/app/data/levels3-buy-earning-height-seed7.json
//
// Drawing only reads the world: the scripted first level drawn frame by frame (the overlay makes
// a screenshot run draw every frame, here small, as its cost is not what it shows) gives the report
// recorded before the drawing last changed.
//
//   ketterfall --screenshot /tmp/s.png --screenshot-at 19.5 --size 90x160 --overlay --script docs/shots.json --seed 7 --data-dir "$(mktemp -d)" --report tests/app/data/shots-drawn-seed7.json
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadReport(const fs::path& file) {
  std::ifstream in(file);
  nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  if (report.is_object()) report.erase("wallSeconds");
  return report;
}

TEST(SeededRun, GivesTheRecordedReport) {
  // From the source folder, not __FILE__: a compiler cache may make that path relative to the
  // build, and the test runs from another folder.
  const fs::path recorded = fs::path(KF_SOURCE_DIR) / "tests" / "app" / "data" / "levels3-buy-earning-height-seed7.json";
  const fs::path dir = App::Testing::FreshFolder("seeded-run");
  const auto run = App::Testing::RunProgram({"--headless", "--log-level", "error", "--levels", "3", "--buy",
                                             "Earning,Height", "--seed", "7", "--data-dir", (dir / "data").string(),
                                             "--report", (dir / "report.json").string()},
                                            dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json expected = ReadReport(recorded);
  ASSERT_TRUE(expected.is_object()) << "no recorded report at " << recorded;
  const nlohmann::json actual = ReadReport(dir / "report.json");
  EXPECT_EQ(actual, expected) << "differences: " << nlohmann::json::diff(expected, actual).dump(1);
  fs::remove_all(dir);
}

TEST(SeededRun, DrawingEveryFrameLeavesPlayAsItWas) {
  const fs::path source = KF_SOURCE_DIR;
  const fs::path dir = App::Testing::FreshFolder("drawn-run");
  const auto run = App::Testing::RunProgram(
      {"--screenshot", (dir / "last.png").string(), "--screenshot-at", "19.5", "--size", "90x160", "--overlay",
       "--script", (source / "docs" / "shots.json").string(), "--seed", "7", "--log-level",
       "error", "--data-dir", (dir / "data").string(), "--report", (dir / "report.json").string()},
      dir, std::chrono::minutes(5));
  if (run.err.find("no OpenGL") != std::string::npos || run.err.find("SDL video could not start") != std::string::npos)
    GTEST_SKIP() << "no OpenGL context: " << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json expected = ReadReport(source / "tests" / "app" / "data" / "shots-drawn-seed7.json");
  ASSERT_TRUE(expected.is_object());
  const nlohmann::json actual = ReadReport(dir / "report.json");
  EXPECT_EQ(actual, expected) << "differences: " << nlohmann::json::diff(expected, actual).dump(1);
  fs::remove_all(dir);
}

}  // namespace
