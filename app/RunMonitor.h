// Watches the game's level flow for the run summary and for --levels: a level counts as played
// through once it completed, its game-over panel closed and the next level started.
#pragma once

#include <vector>

#include "app/RunReport.h"
#include "engine/core/Event.h"

namespace App {

class RunMonitor {
 public:
  RunMonitor();
  ~RunMonitor();
  RunMonitor(const RunMonitor&) = delete;
  RunMonitor& operator=(const RunMonitor&) = delete;

  int LevelsPlayedThrough() const { return _playedThrough; }
  const std::vector<LevelRecord>& Levels() const { return _levels; }

 private:
  void OnGameStarted();
  void OnCompleted(bool success);
  void OnScore(int score);
  void OnGameEnded(bool success);

  std::vector<LevelRecord> _levels;
  LevelRecord _current;
  bool _levelRunning = false;
  bool _levelOver = false;  // completed, its game-over panel still open
  bool _awaitingNextLevel = false;
  int _playedThrough = 0;
  Engine::ScopedSubscription _started;
  Engine::ScopedSubscription _completed;
  Engine::ScopedSubscription _score;
  Engine::ScopedSubscription _ended;
};

}  // namespace App
