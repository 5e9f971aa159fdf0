// The run summary written by --report: the levels played, the final state of the progress, and
// the frame counts. Game code adds levels through the run's LevelRecord list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App {

struct UpgradeRecord {
  int level = 0;
  int cost = 0;
};

struct LevelRecord {
  int index = 0;
  std::string tag;
  int stack = 0;
  int rolls = 0;
  int obstaclesBroken = 0;
  int moneyEarned = 0;
  double duration = 0;
  bool success = false;
  // Money owned once the level's game-over panel paid out and closed; none when the run stopped
  // before that.
  std::optional<int> moneyAfter;
  // The upgrades the level was played with (read when it completed: nothing is bought in flight).
  UpgradeRecord height, helmet, earning;
};

struct RunReport {
  std::vector<LevelRecord> levels;
  int completedLevelCount = 0;
  int money = 0;
  UpgradeRecord height, helmet, earning;
  long long frames = 0;
  double simulatedSeconds = 0;
  double wallSeconds = 0;
  bool saved = true;  // false when the store could not be flushed at the end

  std::string ToJson() const;
  // Writes atomically (a temporary file beside the target, renamed over it; nothing left behind
  // on failure); false with `error` filled.
  bool WriteTo(const std::string& path, std::string* error) const;
};

}  // namespace App
