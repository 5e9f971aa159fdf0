// The shared record writer: line format, pending until a flush, run numbers that go on across
// runs and rollovers, torn lines, and the size bound.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/records/RecordLineReader.h"
#include "sdk/records/RecordReader.h"
#include "sdk/records/RecordWriter.h"

namespace Sdk::Records {
namespace {

namespace fs = std::filesystem;

class RecordWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kf-records-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Lines(const fs::path& file) const {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path File() const { return dir / "services" / "svc.jsonl"; }
  fs::path dir;
};

TEST_F(RecordWriterTest, WritesTidyLinesInCallOrderOnlyWhenFlushedAndNeverTwice) {
  RecordWriter writer("svc", dir);
  EXPECT_EQ(writer.Path(), File());
  writer.Write(1.23456, "load", {{"unit", "u1"}, {"fill", 0.5}, {"none", nullptr}});
  writer.Write(2.0004, "stop");
  EXPECT_EQ(Lines(File()), std::vector<std::string>{R"({"t": 0, "call": "run_started", "run": 1})"});
  writer.Flush();
  writer.Flush();
  EXPECT_EQ(Lines(File()), (std::vector<std::string>{
                               R"({"t": 0, "call": "run_started", "run": 1})",
                               R"({"t": 1.235, "call": "load", "unit": "u1", "fill": 0.5, "none": null})",
                               R"({"t": 2.0, "call": "stop"})",
                           }));
}

TEST_F(RecordWriterTest, RunsCountOnAcrossRunsATornLineAndARollover) {
  { RecordWriter first("svc", dir); }
  { std::ofstream(File(), std::ios::app) << R"({"t": 3.2, "call": "pre)"; }  // a crash tore this line
  {
    RecordWriter second("svc", dir);
    EXPECT_EQ(second.Run(), 2);
  }
  auto lines = Lines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], R"({"t": 3.2, "call": "pre)") << "a torn line is never rewritten";
  EXPECT_EQ(lines[2], R"({"t": 0, "call": "run_started", "run": 2})") << "the next run starts on a line of its own";

  // A small bound: the third run's lines push the file over it and it rolls over.
  {
    RecordWriter third("svc", dir, 200);
    EXPECT_EQ(third.Run(), 3);
    for (int i = 0; i < 20; ++i) third.Write(i, "tick", {{"i", i}});
    third.Flush();  // rolls over several times within the one run
  }
  ASSERT_TRUE(fs::exists(File().string() + ".1"));
  RecordWriter fourth("svc", dir, 200);
  EXPECT_EQ(fourth.Run(), 4);
}

TEST_F(RecordWriterTest, RollingOverKeepsEveryLineOnceAndTheFilesBounded) {
  constexpr std::uintmax_t MAX = 300;
  {
    RecordWriter writer("svc", dir, MAX);
    for (int i = 0; i < 40; ++i) {
      writer.Write(i, "tick", {{"i", i}});
      if (i % 7 == 0) writer.Flush();
    }
  }
  EXPECT_LE(fs::file_size(File()), MAX + 64);
  EXPECT_LE(fs::file_size(File().string() + ".1"), MAX + 64);
  // The two files hold the newest lines in order, with no line cut or repeated, and the current
  // file says which run it goes on with.
  std::vector<int> seen;
  for (const auto& line : ReadRecord(dir, "svc"))
    if (line["call"] == "tick") seen.push_back(line["i"].get<int>());
  const auto opening = nlohmann::json::parse(Lines(File()).front());
  EXPECT_EQ(opening["call"], "run_continued");
  EXPECT_EQ(opening["run"], 1);
  ASSERT_FALSE(seen.empty());
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], seen[k - 1] + 1);
  EXPECT_EQ(seen.back(), 39);
}

TEST_F(RecordWriterTest, ALinePastTheBoundKeepsItsCallAndSizeAndTheReadersPassOverLongerOnes) {
  {
    RecordWriter writer("svc", dir);
    writer.Write(1.0, "load", {{"page", std::string(MAX_RECORD_LINE_BYTES, 'x')}});
    writer.Write(2.0, "stop");
  }
  auto lines = Lines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind(R"({"t": 1.0, "call": "load", "omittedBytes": )", 0), 0u) << lines[1].substr(0, 80);
  // A line past the bound that some other writer left: the reader neither keeps nor returns it.
  { std::ofstream(File(), std::ios::app) << std::string(MAX_RECORD_LINE_BYTES + 1, 'y') << "\n" << R"({"t": 3.0, "call": "go"})" << "\n"; }
  const auto read = ReadRecord(dir, "svc");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read.back()["call"], "go");
}

TEST_F(RecordWriterTest, WithoutAFolderNothingIsWrittenAnywhere) {
  RecordWriter writer("svc", std::nullopt);
  writer.Write(1, "stop");
  writer.Flush();
  EXPECT_FALSE(writer.Path().has_value());
  EXPECT_EQ(writer.Run(), 1);
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace Sdk::Records
