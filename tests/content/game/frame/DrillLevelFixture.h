// A whole game started at given upgrade levels on a given level entry, with the level's events
// recorded, and a player that holds the press for a while.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "content/game/frame/FrameFixture.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/DummyPlayerCharacter.h"

namespace FrameTest {

namespace GB = Game::Scripts::Behaviours;
using Game::Scripts::Controllers::UpgradeController;
using GB::DrillLevelBehaviour;

class DrillLevel : public FrameTest::GameFixture {
 protected:
  // A fresh game at these upgrade levels, on the level entry `entry`, waiting on its platform.
  void StartAt(int earning, int height, int entry = 0) {
    runtime.reset();
    std::string error;
    runtime = Engine::Runtime::Create({}, &error);
    ASSERT_TRUE(runtime) << error;
    Engine::Prefs::SetInt(UpgradeController::EARNING_LEVEL_KEY, earning);
    Engine::Prefs::SetInt(UpgradeController::HEIGHT_LEVEL_KEY, height);
    Engine::Prefs::SetInt("CompletedLevelCount", entry);
    Content::RegisterAll(World());
    World().LoadSceneNow(Content::MAIN_SCENE);
    ASSERT_TRUE(RunUntil([&] { return LevelReady(); }));
    level = dynamic_cast<DrillLevelBehaviour*>(Scenes().CurrentLevel());
    ASSERT_NE(level, nullptr);
    GB::LevelBehaviour::ScoreObtained.Subscribe([this](int score) { scores.push_back(score); });
    GB::LevelBehaviour::Completed.Subscribe([this](bool success) { completions.push_back(success); });
    GB::DummyPlayerCharacter::ReplayFinished.Subscribe([this] { ++replaysFinished; });
  }

  void RaiseRoll() { GB::RotationAccumulatorBehaviour::CompletedRoll.Raise(*level->player->rotationAccumulator); }
  void BreakObstacle(std::size_t i) {
    auto* obstacle = dynamic_cast<GB::Ketterfall::BreakableObstacleBehaviour*>(level->Obstacles().at(i).Get());
    ASSERT_NE(obstacle, nullptr);
    obstacle->Break(level->player->groundPoint->GetTransform());
  }
  std::vector<std::string> ObstacleNames() const {
    std::vector<std::string> names;
    for (const auto& obstacle : level->Obstacles()) names.push_back(obstacle->Owner().Name());
    return names;
  }

  // Presses where nothing of the HUD lies, holds for `seconds` of game time, releases; then
  // runs until the level completes or `maxFrames` have passed.
  bool PlayHolding(double seconds, int maxFrames) {
    const Engine::Vector2 point(540, 960);
    Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
    Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
    const double pressedAt = Engine::Time::TimeSinceStart();
    bool released = false;
    for (int frame = 0; frame < maxFrames && completions.empty(); ++frame) {
      if (!released && Engine::Time::TimeSinceStart() - pressedAt >= seconds) {
        Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
        released = true;
      }
      World().RunFrame();
    }
    return !completions.empty();
  }

  // The same press in unscaled time, for watching the crash frame by frame: holds `seconds`,
  // releases, and runs frames while `goOn()` holds (at most `maxFrames`), calling `eachFrame()`
  // after each one. The hold does not stretch with the impact's slowdown.
  void HoldWatching(double seconds, int maxFrames, const std::function<bool()>& goOn,
                    const std::function<void()>& eachFrame) {
    const Engine::Vector2 point(540, 960);
    Engine::Input::Push({Engine::PointerEvent::Kind::Move, point});
    Engine::Input::Push({Engine::PointerEvent::Kind::Down, point});
    const double pressedAt = Engine::Time::UnscaledTime();
    bool released = false;
    for (int frame = 0; frame < maxFrames && goOn(); ++frame) {
      if (!released && Engine::Time::UnscaledTime() - pressedAt >= seconds) {
        Engine::Input::Push({Engine::PointerEvent::Kind::Up, point});
        released = true;
      }
      World().RunFrame();
      eachFrame();
    }
  }

  DrillLevelBehaviour* level = nullptr;
  std::vector<int> scores;
  std::vector<bool> completions;
  int replaysFinished = 0;
};

}  // namespace FrameTest
