// The service layer booted through its boot scene (with a stand-in main scene) on the built-in
// settings with overrides merged in, on a clock of quarter-second frames so every time a test
// names is one the clock reaches exactly; what the ads told analytics and the ad SDK is read back.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/frame/BootScene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/hub/Ostravane.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace AdsTest {

using Tarnwick::Ostravane::Production::OV_AnalyticsUtility;
using Tarnwick::Ostravane::Production::Ostravane;
using Tarnwick::Ostravane::Production::RecordedAnalyticsEvent;

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr double FRAME = 0.25;

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kf-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Boots and waits until the ad SDK has started and both ads have loaded (when they fill).
  void Start(const nlohmann::json& overrides = nlohmann::json::object()) {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(W(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    dynamic_cast<Engine::SimulatedClock&>(W().Clock()).SetFrameLength(FRAME);
    W().RegisterScene("Boot", [](Engine::World& w) { Content::BuildBootScene(w); });
    W().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("GameRoot"); });
    W().LoadSceneNow("Boot");
    ASSERT_TRUE(Testing::RunUntil(W(), [] { return Ostravane::AdManager().IsMediationSdkInitialized(); }, 60));
    RunFor(1.0);
  }

  Engine::World& W() { return world.World(); }
  Sdk::Mediation::RecordingMediation& Sdk() { return Sdk::Adapters::Current().mediation; }
  double Now() { return W().TimeData().realtime; }
  void RunUntilTime(double t) {
    while (Now() < t - 1e-9) W().RunFrame();
  }
  void RunFor(double seconds) { RunUntilTime(Now() + seconds); }

  std::vector<const RecordedAnalyticsEvent*> Events(const std::string& name) {
    std::vector<const RecordedAnalyticsEvent*> found;
    for (const auto& e : OV_AnalyticsUtility::Recorded())
      if (e.name == name) found.push_back(&e);
    return found;
  }
  std::vector<nlohmann::ordered_json> Mediation(const std::string& call, const std::string& format) {
    Sdk::Adapters::Current().FlushAll();
    std::vector<nlohmann::ordered_json> found;
    for (auto& line : Sdk::Records::ReadRecord(dir, "mediation"))
      if (line["call"] == call && line.value("format", "") == format) found.push_back(line);
    return found;
  }
  std::vector<nlohmann::ordered_json> Callbacks(const std::string& callback, const std::string& format) {
    std::vector<nlohmann::ordered_json> found;
    for (auto& line : Mediation("callback", format))
      if (line["callback"] == callback) found.push_back(line);
    return found;
  }

  Game::Testing::GameTestWorld world;
  std::filesystem::path dir;
};

}  // namespace AdsTest
