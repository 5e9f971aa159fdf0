// Input nested far deeper than any of our formats, wherever the program reads it from outside or
// from its store: it is refused while it is parsed, so the program neither overflows its stack
// nor stops, and says what it refused.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/records/RecordReader.h"
#include "tests/app/ProgramProcess.h"

namespace App::Testing {
namespace {

namespace fs = std::filesystem;

std::string DeepArrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class DeepNesting : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder(std::string("deep-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    data = folder / "data";
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(folder); }
  ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", data.string()});
    return RunProgram(args, folder, std::chrono::seconds(60));
  }
  fs::path folder, data;
};

TEST_F(DeepNesting, ARemoteConfigFileOrStoredConfigTooDeepIsAFailedFetchOrNoConfigAndTheRunPlaysOn) {
  // A remote-config source nested 60,000 deep.
  const fs::path source = folder / "rc.json";
  std::ofstream(source) << "{\"ConfigID\": " << DeepArrays(60000) << "}";
  std::ofstream(data / "services.json") << R"({"remoteConfig": {"source": ")" << source.string() << R"("}})";
  // Activated values the store kept, nested 64,000 deep, read at every start.
  ASSERT_EQ(Run({"store", "set", "Sdk.RemoteConfig.Activated", "string", DeepArrays(64000)}).status, 0);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const auto run = Run({"--headless", "--levels", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    if (start == 0) {
      EXPECT_NE(run.err.find("nested deeper than"), std::string::npos) << run.err;
    }
  }
  bool failedFetch = false;
  for (const auto& line : Sdk::Records::ReadRecord(data, "firebase"))
    failedFetch |= line.value("call", "") == "remote_config_fetch" && !line.value("ok", true);
  EXPECT_TRUE(failedFetch);
}

TEST_F(DeepNesting, ACrashRecordingOfDeepCborIsRefusedAsNotARecordedCrash) {
  std::vector<std::uint8_t> bytes(200000, 0x81);  // an array holding one item, nested
  bytes.push_back(0x00);
  std::ofstream(folder / "deep.crash", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
  const auto r = RunProgram({"replay", "export", "--level-file", (folder / "deep.crash").string(), "--out",
                             (folder / "x.webp").string()},
                            folder, std::chrono::seconds(60));
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("it does not decode: nested deeper than"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(folder / "x.webp"));
}

}  // namespace
}  // namespace App::Testing
