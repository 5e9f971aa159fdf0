// `ketterfall events`: readable lines, newest last across services and runs, filters.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/EventsCommand.h"

namespace {

namespace fs = std::filesystem;

class EventsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kf-events-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "services");
    Write("haptics", {R"({"t": 0, "call": "run_started", "run": 1})", R"({"t": 1.5, "call": "preset", "name": "LightImpact"})",
                      R"({"t": 0, "call": "run_started", "run": 2})", R"({"t": 0.25, "call": "stop"})"});
    Write("http", {R"({"t": 0, "call": "run_started", "run": 1})",
                   R"({"t": 0.75, "call": "get", "url": "http://127.0.0.1/x", "status": 200})",
                   R"({"t": 9.0, "call": "get", "url": "http://127.0.0.1/y", "status": 404)"});  // torn by a crash
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& service, const std::vector<std::string>& lines) {
    std::ofstream out(dir / "services" / (service + ".jsonl"));
    for (auto& l : lines) out << l << "\n";
  }
  std::vector<std::string> Run(App::EventsQuery query, int expectedStatus = 0) {
    query.dataDir = dir;
    std::ostringstream out, err;
    EXPECT_EQ(App::RunEventsCommand(query, out, err), expectedStatus) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  fs::path dir;
};

TEST_F(EventsCommand, MergesServicesNewestLastAndSkipsTornLines) {
  const auto lines = Run({});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[2].find("http get url=http://127.0.0.1/x status=200"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("haptics preset name=LightImpact"), std::string::npos) << lines[3];
  EXPECT_NE(lines[5].find("haptics stop"), std::string::npos) << "the second run comes after the first";
}

TEST_F(EventsCommand, FiltersByServiceAndText) {
  EXPECT_EQ(Run({{}, std::string("http")}).size(), 2u);
  const auto preset = Run({{}, std::nullopt, std::string("LightImpact")});
  ASSERT_EQ(preset.size(), 1u);
  EXPECT_EQ(preset[0], "    1.500 haptics preset name=LightImpact");
  Run({{}, std::string("nosuchservice")}, 1);
}

}  // namespace
