// A whole game on a fresh runtime with an in-memory store (or a data folder), the main scene
// loaded, and helpers to run frames and finish levels.
#pragma once

#include "support/FrameLoop.h"
#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/runtime/Runtime.h"
#include "game/frame/SceneController.h"
#include "game/ui/panels/GameOverPanelController.h"

namespace FrameTest {

class GameFixture : public ::testing::Test {
 protected:
  void StartGame(std::optional<std::filesystem::path> dataDir = std::nullopt) {
    Engine::RuntimeOptions options;
    options.dataDir = dataDir;
    std::string error;
    runtime = Engine::Runtime::Create(std::move(options), &error);
    ASSERT_TRUE(runtime) << error;
    Content::RegisterAll(World());
    World().LoadSceneNow(Content::MAIN_SCENE);
  }
  void TearDown() override { runtime.reset(); }

  Engine::World& World() { return runtime->GetWorld(); }
  void RunFrames(int n) {
    ::Testing::RunFrames(World(), n);
  }
  // Runs frames until `condition` holds; fails the test after `maxFrames`.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    return Testing::RunUntil(World(), condition, maxFrames);
  }
  Game::Scripts::Controllers::SceneController& Scenes() { return *Game::Scripts::Controllers::SceneController::Instance(); }
  Game::Scripts::UI::Controllers::GameOverPanelController* OpenPanel() {
    for (auto* panel : World().FindAll<Game::Scripts::UI::Controllers::GameOverPanelController>())
      if (panel->IsOpen()) return panel;
    return nullptr;
  }
  bool LevelReady() { return Scenes().CurrentLevel() != nullptr && Scenes().CurrentLevelEntry() != nullptr; }

  std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace FrameTest
