// The program with its remote config pointed at a local file, then at a local HTTP server: the
// headless run applies the source's configuration and reports it to app tracking, and
// `ketterfall events` shows it.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/ProgramProcess.h"
#include "sdk/records/RecordReader.h"
#include "support/ScriptedHttpServer.h"

namespace {

using App::Testing::FreshFolder;
using App::Testing::ProgramProcess;

// The callback parameters of the remote-config token's events in the last run's records.
std::vector<nlohmann::ordered_json> RemoteConfigEvents(const std::filesystem::path& dir) {
  std::vector<nlohmann::ordered_json> out;
  for (const auto& line : Sdk::Records::ReadRecord(dir, "attribution"))
    if (line.value("call", "") == "track_event" && line.value("token", "") == "kf-remote-config")
      out.push_back(line["callback"]);
  return out;
}

void RunWithSource(const std::string& source, const std::string& configId) {
  const auto dir = FreshFolder("rc-program");
  const auto out = FreshFolder("rc-program-out");
  std::ofstream(dir / "services.json") << nlohmann::json{{"remoteConfig", {{"source", source}}}}.dump();
  {
    ProgramProcess run({"--headless", "--levels", "1", "--data-dir", dir.string()}, out);
    ASSERT_EQ(run.Wait(std::chrono::seconds(120)), 0) << run.Err();
  }
  const auto events = RemoteConfigEvents(dir);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], nlohmann::ordered_json::array({{"CT", configId}, {"AV", "1.0.0"}}));
  bool activated = false;
  for (const auto& line : Sdk::Records::ReadRecord(dir, "firebase"))
    activated |= line.value("call", "") == "remote_config_activate" && line.value("changed", false);
  EXPECT_TRUE(activated) << "the source's values were activated";

  ProgramProcess shown({"events", "--data-dir", dir.string(), "--service", "attribution", "--grep", "kf-remote-config"}, out);
  ASSERT_EQ(shown.Wait(std::chrono::seconds(30)), 0) << shown.Err();
  EXPECT_NE(shown.Out().find("track_event kf-remote-config"), std::string::npos) << shown.Out();
  EXPECT_NE(shown.Out().find(configId), std::string::npos) << shown.Out();
  std::cout << shown.Out();
}

TEST(ProgramRemoteConfig, AHeadlessRunAppliesAndReportsTheConfigurationOfALocalFile) {
  const auto values = FreshFolder("rc-program-values") / "rc.json";
  std::ofstream(values) << R"({"ConfigID": "cfg-file", "InterstitialShowGap": 45})";
  RunWithSource(values.string(), "cfg-file");
}

TEST(ProgramRemoteConfig, AHeadlessRunAppliesAndReportsTheConfigurationOfALocalHttpServer) {
  Testing::ScriptedHttpServer server({{"/rc.json", {200, R"({"ConfigID": "cfg-http"})"}}});
  RunWithSource(server.Url("/rc.json"), "cfg-http");
}

}  // namespace

namespace {

// A run killed right after its fetch keeps what the fetch activated: the next run starts with it
// as the cached configuration, not as a first time.
TEST(ProgramRemoteConfig, ValuesActivatedBeforeTheRunIsKilledAreTheNextRunsCachedConfiguration) {
  const auto dir = FreshFolder("rc-killed");
  const auto out = FreshFolder("rc-killed-out");
  std::ofstream(dir / "rc.json") << R"({"ConfigID": "cfg-kept"})";
  std::ofstream(dir / "services.json") << nlohmann::json{{"remoteConfig", {{"source", (dir / "rc.json").string()}}}}.dump();
  {
    ProgramProcess run({"--headless", "--realtime", "--frames", "100000", "--data-dir", dir.string()}, out);
    bool activated = false;
    for (int i = 0; i < 400 && !activated; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      for (const auto& line : Sdk::Records::ReadRecord(dir, "firebase"))
        activated |= line.value("call", "") == "remote_config_activate" && line.value("changed", false);
    }
    ASSERT_TRUE(activated) << "the fetch was not activated: " << run.Err();
    run.Signal(SIGKILL);
    ASSERT_EQ(run.Wait(std::chrono::seconds(10)), -2);
  }
  ProgramProcess get({"store", "get", "Sdk.RemoteConfig.Activated", "--data-dir", dir.string()}, out);
  ASSERT_EQ(get.Wait(std::chrono::seconds(30)), 0) << get.Err();
  EXPECT_NE(get.Out().find("cfg-kept"), std::string::npos) << get.Out();
}

}  // namespace
