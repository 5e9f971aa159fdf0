// A world with a store, the adapters recording into a fresh folder, and readers of what each
// service received.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/AnalyticManager.h"
#include "services/hub/Ostravane.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"

namespace Tarnwick::Ostravane::Production::Testing {

using Json = nlohmann::ordered_json;

class AnalyticsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kf-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The adapters on the built-in settings with `overrides` merged over them.
  void Configure(const nlohmann::json& overrides = nlohmann::json::object()) {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(W(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
  }
  // As the hub does at start-up: Initialize, then EnableAnalytics.
  void StartAnalytics(const nlohmann::json& overrides = nlohmann::json::object()) {
    Configure(overrides);
    Manager().Initialize();
    Manager().EnableAnalytics();
  }
  bool RunUntilInitialized(int maxFrames = 120) {
    return ::Testing::RunUntil(W(), [this] { return Manager().IsInitialized(); }, maxFrames);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) W().RunFrame();
  }

  // The lines of `service` with the given call, oldest first.
  std::vector<Json> Calls(const std::string& service, const std::string& call) {
    Sdk::Adapters::Current().FlushAll();
    std::vector<Json> out;
    for (auto& line : Sdk::Records::ReadRecord(dir, service))
      if (line["call"] == call) out.push_back(line);
    return out;
  }
  // The event names each service received: design events, logged events, app events.
  std::vector<std::string> GameAnalyticsEvents() { return Field("gameanalytics", "design_event", "event"); }
  std::vector<std::string> FirebaseEvents() { return Field("firebase", "log_event", "name"); }
  std::vector<std::string> FacebookEvents() { return Field("facebook", "log_app_event", "name"); }
  std::vector<std::string> Field(const std::string& service, const std::string& call, const std::string& field) {
    std::vector<std::string> out;
    for (auto& line : Calls(service, call)) out.push_back(line[field]);
    return out;
  }
  // The backend's parameters of the last logged event called `name`.
  Json FirebaseParams(const std::string& name) {
    Json last;
    for (auto& line : Calls("firebase", "log_event"))
      if (line["name"] == name) last = line["params"];
    return last;
  }

  AnalyticManager& Manager() { return Ostravane::AnalyticManager(); }
  Engine::World& W() { return world.World(); }

  Game::Testing::GameTestWorld world;
  std::filesystem::path dir;
};

}  // namespace Tarnwick::Ostravane::Production::Testing
