/*
 * Builds one LevelRecord per level from four game events. A start resets the record, scores update
 * it, completion fills in the results and upgrades, and the end of the game adds the money and
 * appends it to the list. Three flags carry the state between the callbacks, so an event that
 * arrives out of turn changes nothing in the record.
 */
#include "app/RunMonitor.h"

#include "app/ReportCollector.h"

#include "game/frame/DrillLevelBehaviour.h"
#include "game/frame/GameController.h"
#include "game/frame/LevelBehaviour.h"
#include "game/frame/SceneController.h"

namespace App {

using Game::Scripts::Behaviours::LevelBehaviour;
using Game::Scripts::Controllers::GameController;
using Game::Scripts::Controllers::SceneController;

RunMonitor::RunMonitor() {
  _started = Engine::ScopedSubscription::To(SceneController::GameStarted, [this] { OnGameStarted(); });
  _completed = Engine::ScopedSubscription::To(LevelBehaviour::Completed, [this](bool success) { OnCompleted(success); });
  _score = Engine::ScopedSubscription::To(LevelBehaviour::ScoreObtained, [this](int score) { OnScore(score); });
  _ended = Engine::ScopedSubscription::To(SceneController::GameEnded, [this](bool success) { OnGameEnded(success); });
}

RunMonitor::~RunMonitor() {
  // The callbacks capture `this`, so they are dropped before the members they write to.
  _started.Reset();
  _completed.Reset();
  _score.Reset();
  _ended.Reset();
}

void RunMonitor::OnGameStarted() {
  // A level counts when the next one starts: after start, end, start, end, start the count is 2,
  // and the third level is not in it.
  if (_awaitingNextLevel) {
    _awaitingNextLevel = false;
    ++_playedThrough;
  }
  _current = LevelRecord{};
  _levelOver = false;
  _current.index = GameController::CompletedLevelCount();
  if (auto* scenes = SceneController::Instance(); scenes && scenes->CurrentLevelEntry())
    _current.tag = scenes->CurrentLevelEntry()->id;
  _levelRunning = true;
}

void RunMonitor::OnScore(int score) {
  // Each score replaces the one before, so the record keeps the last one reported before
  // completion.
  if (_levelRunning) _current.moneyEarned = score;
}

void RunMonitor::OnCompleted(bool success) {
  if (!_levelRunning) return;
  _levelRunning = false;
  _current.success = success;
  if (auto* scenes = SceneController::Instance(); scenes && scenes->CurrentLevel()) {
    _current.duration = scenes->CurrentLevel()->LevelDuration();
    // Other kinds of level leave these three fields at 0.
    if (auto* drill = dynamic_cast<Game::Scripts::Behaviours::DrillLevelBehaviour*>(scenes->CurrentLevel())) {
      _current.stack = drill->StackAtLaunch();
      _current.rolls = drill->PaidRolls();
      _current.obstaclesBroken = drill->PaidBreaks();
    }
  }
  FillLevelUpgrades(_current);
  _levelOver = true;
}

// A level is listed once the game has ended it, which is when its result goes into the store (a
// run stopped on the game-over panel has not counted it).
void RunMonitor::OnGameEnded(bool) {
  if (_levelOver) {
    _current.moneyAfter = OwnedMoney();  // the panel has paid the level out by now
    _levels.push_back(_current);
  }
  _levelOver = false;
  _awaitingNextLevel = true;
}

}  // namespace App
