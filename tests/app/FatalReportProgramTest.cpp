// The program's own way out when it dies, and when it cannot start: a SIGSEGV sent to a running
// game leaves a report that the next run records with named frames; a level list or level file
// the main scene needs is refused at start, naming the file.
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;

TEST(FatalReportProgram, ASegfaultSentToARunningGameIsRecordedByTheNextRun) {
  const fs::path folder = FreshFolder("fatal-segv"), data = folder / "data";
  {
    ProgramProcess game({"--headless", "--levels", "1000", "--data-dir", data.string()}, folder);
    ASSERT_TRUE(game.Started());
    // Under way once the services have written their first records.
    for (int i = 0; i < 500 && !fs::exists(data / "services" / "crashreports.jsonl"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Signal(SIGSEGV);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), -2) << "it ends by the signal, as without a handler";
  }
  int reports = 0;
  for (const auto& entry : fs::directory_iterator(data / "crashes")) reports += entry.path().extension() == ".txt";
  EXPECT_EQ(reports, 1);

  ASSERT_EQ(RunProgram({"--headless", "--frames", "1", "--data-dir", data.string()}, folder).status, 0);
  EXPECT_TRUE(fs::is_empty(data / "crashes")) << "the recorded report is removed";
  const ProgramResult events = RunProgram({"events", "--service", "crashreports", "--data-dir", data.string()}, folder);
  ASSERT_EQ(events.status, 0) << events.err;
  EXPECT_NE(events.out.find("fatal_report reason=SIGSEGV signal=11"), std::string::npos) << events.out;
  EXPECT_NE(events.out.find("main at main.cpp"), std::string::npos) << events.out;
  EXPECT_NE(events.out.find("App::RunGame("), std::string::npos) << events.out;
  fs::remove_all(folder);
}

TEST(FatalReportProgram, ContentTheSceneCannotRunWithoutIsRefusedAtStartNamingTheFile) {
  const fs::path folder = FreshFolder("required-content");
  const struct {
    const char* name;
    const char* levels;     // levels.json's text, nullptr: no file
    const char* removed;    // a level file taken away
    const char* named;      // the file the error names
  } cases[] = {{"no list", nullptr, nullptr, "levels.json"},
               {"empty list", R"({"levels": []})", nullptr, "levels.json"},
               {"not JSON", "{", nullptr, "levels.json"},
               {"missing level file", nullptr, "level_L03.json", "level_L03.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path content = folder / "content", data = folder / "data";
    fs::remove_all(content);
    fs::copy(KF_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    if (c.removed) fs::remove(content / "data" / c.removed);
    else if (!c.levels) fs::remove(content / "data" / "levels.json");
    else std::ofstream(content / "data" / "levels.json", std::ios::trunc) << c.levels;
    ::setenv("KETTERFALL_CONTENT", content.c_str(), 1);
    const ProgramResult run = RunProgram({"--headless", "--levels", "1", "--data-dir", data.string()}, folder,
                                         std::chrono::seconds(60));
    ::unsetenv("KETTERFALL_CONTENT");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find((content / "data" / c.named).string() + ": "), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data / "prefs.db")) << "refused before the store is touched";
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace App::Testing
