// Level sequencing: owns the authored level list and the level currently loaded; creates the
// level for the completed-level count, starts it, reports its completion and hands over to the
// game-over panel, whose closing ends the level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/frame/LevelBehaviour.h"
#include "game/frame/LevelEntry.h"
#include "game/frame/Singleton.h"

namespace Game::Scripts::Controllers {

class SceneController : public Singleton<SceneController> {
 public:
  static inline Engine::StaticEvent<> GameStarted{};
  static inline Engine::StaticEvent<bool> GameEnded{};

  // Authored, in play order.
  std::vector<LevelEntry> _levelList;

  const std::vector<LevelEntry>& Levels() const { return _levelList; }
  Behaviours::LevelBehaviour* CurrentLevel() const { return _currentLevel.Get(); }
  const LevelEntry* CurrentLevelEntry() const { return _hasEntry ? &_currentLevelEntry : nullptr; }
  int PerformanceValue() const { return _performanceValue; }

  // Choose, create and initialise the level for the current completed-level count; `callback`
  // runs once the level is initialised. An empty level list throws std::out_of_range.
  void Initialize(std::function<void()> callback);
  void StartGame();
  void Dispose();
  // Reorders the list by ids; an id matching no entry throws std::invalid_argument and leaves
  // the list as it was.
  void SetLevelOrder(const std::vector<std::string>& idOrder);
  virtual void OrderLevels(const std::vector<std::string>& idOrder, std::vector<LevelEntry>& levelEntries);

  // The entry at `completedLevelCount` modulo the list size.
  const LevelEntry& GetLevelRefToLoad(int completedLevelCount) const;

 protected:
  void OnDestroy() override;

 private:
  void OnLevelCompleted(bool isSuccess);
  Engine::Routine EndOfLevel(bool isSuccess);
  void UnsubscribeLevel();

  Engine::Handle<Behaviours::LevelBehaviour> _currentLevel;
  Engine::Handle<Engine::SceneObject> _levelObject;
  LevelEntry _currentLevelEntry;
  bool _hasEntry = false;
  std::function<void()> _onInitialized;
  int _performanceValue = 0;
  Engine::ScopedSubscription _completedSubscription;
  Engine::ScopedSubscription _scoreSubscription;
};

}  // namespace Game::Scripts::Controllers
