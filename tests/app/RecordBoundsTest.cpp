// The bounds of the service records through the program: every record, the sound's included,
// rolls over at the size the settings give; and on a record far past any size the game writes
// (a 1 GiB sparse file: one long run of NUL bytes, as a torn write leaves, and one whole last
// line) the game starts reading only its end, and `ketterfall events` holds a line at a time.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "sdk/records/RecordReader.h"
#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;

constexpr long PEAK_KILOBYTES = 100 * 1024;

TEST(RecordBounds, StartUpReadsOnlyTheTailAndEventsStreamsTheFile) {
  const fs::path folder = FreshFolder("record-bounds");
  const fs::path data = folder / "data";
  const fs::path record = Sdk::Records::RecordFile(data, "haptics");
  fs::create_directories(record.parent_path());
  // The head names a run the tail does not: a start that read the whole file would count on from it.
  { std::ofstream(record) << R"({"t": 0, "call": "run_started", "run": 99})" << "\n"; }
  ASSERT_EQ(::truncate(record.c_str(), 1LL << 30), 0);
  { std::ofstream(record, std::ios::app) << "\n" << R"({"t": 0, "call": "run_started", "run": 41})" << "\n"; }

  const ProgramResult run = RunProgram({"--headless", "--frames", "1", "--log-level", "error", "--data-dir", data.string()}, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LT(run.peakKilobytes, PEAK_KILOBYTES);
  // The file was past its size, so it rolled over at once and the new one carries the run on.
  const auto calls = Sdk::Records::ReadRecord(data, "haptics");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().value("run", 0), 42) << calls.back().dump();

  const ProgramResult events = RunProgram({"events", "--service", "haptics", "--data-dir", data.string()}, folder);
  ASSERT_EQ(events.status, 0) << events.err;
  EXPECT_LT(events.peakKilobytes, PEAK_KILOBYTES);
  EXPECT_NE(events.out.find("haptics run_started run=99\n"), std::string::npos) << events.out;
  EXPECT_NE(events.out.find("haptics run_started run=41\n"), std::string::npos) << events.out;
  EXPECT_NE(events.out.find("haptics run_started run=42\n"), std::string::npos) << events.out;
  fs::remove_all(folder);
}

TEST(RecordBounds, EveryRecordRollsOverAtTheSizeTheSettingsGive) {
  const fs::path folder = FreshFolder("record-size");
  const fs::path data = folder / "data";
  fs::create_directories(data);
  constexpr std::uintmax_t MAX_BYTES = 4096;
  { std::ofstream(data / "services.json") << R"({"records": {"maxBytes": 4096}})"; }
  const ProgramResult run = RunProgram({"--headless", "--levels", "1", "--log-level", "error", "--data-dir", data.string()}, folder);
  ASSERT_EQ(run.status, 0) << run.err;
  // A level's sound alone passes the size.
  EXPECT_TRUE(fs::exists(Sdk::Records::RecordFile(data, "audio").string() + ".1"));
  for (const auto& entry : fs::directory_iterator(data / "services")) {
    if (entry.path().extension() == ".jsonl") {
      EXPECT_LE(fs::file_size(entry.path()), MAX_BYTES) << entry.path();
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace App::Testing
