// The boot scene on the built-in service settings with test overrides, remote values from a
// file of the test's own, the records in a folder of the test's own, and the events sent.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/frame/BootScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/adapters/Adapters.h"
#include "sdk/records/RecordReader.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/hub/OstravaneInitializer.h"
#include "services/remoteconfig/RCManager.h"
#include "support/FrameLoop.h"
#include "support/GameTestWorld.h"
#include "support/SentAnalytics.h"

namespace Tarnwick::Ostravane::Production::Testing {

class RemoteConfigBoot : public ::testing::Test {
 protected:
  RemoteConfigBoot() {
    dir = std::filesystem::temp_directory_path() /
          ("kf-rc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~RemoteConfigBoot() override { std::filesystem::remove_all(dir); }

  // The remote values the source answers with.
  void Values(const nlohmann::json& values) { std::ofstream(dir / "rc.json") << values.dump(); }

  void Start(nlohmann::json overrides = nlohmann::json::object()) {
    auto loaded = Sdk::Settings::LoadServicesSettings(std::nullopt);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    loaded.settings["remoteConfig"]["source"] = (dir / "rc.json").string();
    loaded.settings.merge_patch(overrides);
    Sdk::Adapters::Configure(W(), dir, std::make_shared<Sdk::Settings::ServicesSettings>(loaded.settings));
    startUp.clear();
    sent.Listen();
    RCManager::FetchingCompleted.Subscribe([this](bool ok) { startUp.push_back(ok); });
    W().RegisterScene("Boot", [](Engine::World& w) { Content::BuildBootScene(w); });
    W().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("GameRoot"); });
    W().LoadSceneNow("Boot");
  }
  bool RunUntilMainSceneLoaded(int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !OstravaneInitializer::IsMainSceneLoaded(); ++i) W().RunFrame();
    return OstravaneInitializer::IsMainSceneLoaded();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) W().RunFrame();
  }
  // The text parameter `key` of each event named `name`, in order.
  std::vector<std::string> Sent(const std::string& name, const std::string& key) const { return sent.Texts(name, key); }
  // The callback parameters of each attribution event with `token`.
  std::vector<nlohmann::ordered_json> Tracked(const std::string& token) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& line : Sdk::Records::ReadRecord(dir, "attribution"))
      if (line.value("call", "") == "track_event" && line.value("token", "") == token) out.push_back(line["callback"]);
    return out;
  }
  Engine::World& W() { return world.World(); }
  RCManager& Rc() { return *W().FindFirst<RCManager>(); }

  Game::Testing::GameTestWorld world;
  ::Testing::SentAnalytics sent;
  std::filesystem::path dir;
  std::vector<bool> startUp;
};

}  // namespace Tarnwick::Ostravane::Production::Testing
