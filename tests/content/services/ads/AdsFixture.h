// The service layer booted through its boot scene (with a stand-in main scene) on the built-in
// settings with overrides merged in, on a clock of quarter-second frames so every time a test
// names is one the clock reaches exactly; what the ads told analytics and the ad SDK is read back.
#pragma once

#include <filesystem>
#include <iterator>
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

// An analytics event as the app-events service received it (its record keeps the parameter map in
// order, numbers as numbers): whole numbers read back as 32-bit ints, others as doubles.
struct RecordedAnalyticsEvent {
  std::string name;
  Tarnwick::Ostravane::ParameterMap parameters;
  bool withProgress = false;  // the game-progress parameters followed the event's own
};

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
    Sdk::Adapters::Current().FlushAll();
    _events.clear();
    for (auto& line : Sdk::Records::ReadRecord(dir, "facebook")) {
      if (line["call"] == "run_started") _events.clear();  // only this world's run
      if (line["call"] != "log_app_event" || line["name"] != name) continue;
      RecordedAnalyticsEvent event{name, {}};
      // The game-progress parameters are merged in after the event's own; keep them apart.
      auto params = line["params"];
      for (const char* tracing : {"LevelTag", "PrevOppLevelIndex", "LevelIndex", "TriggerAction"})
        if (!params.empty() && std::prev(params.end()).key() == tracing) {
          event.withProgress = true;
          params.erase(tracing);
        }
      for (auto& [key, value] : params.items()) {
        if (value.is_string()) event.parameters.Set(key, value.get<std::string>());
        else if (value.is_boolean()) event.parameters.Set(key, value.get<bool>());
        else if (value.is_number_integer()) event.parameters.Set(key, value.get<std::int32_t>());
        else if (value.is_number()) event.parameters.Set(key, value.get<double>());
        else event.parameters.Set(key, std::monostate{});
      }
      _events.push_back(std::move(event));
    }
    std::vector<const RecordedAnalyticsEvent*> found;
    for (const auto& e : _events) found.push_back(&e);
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

 private:
  std::vector<RecordedAnalyticsEvent> _events;
};

}  // namespace AdsTest
