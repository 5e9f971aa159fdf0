// Builds the obstacle stack for the current earning level: which of the three tier templates and
// how many of them, stacked upward from the spawner's node, each on top of the one below.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "game/world/ObstacleBehaviour.h"

namespace Game::Scripts::Behaviours {

class ObstacleSpawner : public Engine::Component {
 public:
  // Authored: the templates of tiers 0, 1 and 2, each carrying an ObstacleBehaviour.
  std::vector<Engine::AssetReference> _obstaclePrefabs;
  // Authored: the most obstacles one stack holds. The count formula grows without end; past this
  // the stack would outgrow the flight and the physics budget, so the stack stops here and pays
  // at most this many breaks.
  int maxObstacles = 14;

  // Tier and count for an earning level; the count may be 0 or less (no stack).
  static int TierFor(int earning);
  static int CountFor(int earning);
  // The count actually built: CountFor, at most `maxObstacles`.
  static int BuiltCountFor(int earning, int maxObstacles);

  // The new stack, bottom first. A template list too short for the tier throws
  // std::out_of_range before anything is built; an unknown template address or one without an
  // obstacle is logged and ends the stack there.
  std::vector<Ketterfall::ObstacleBehaviour*> GenerateObstacles();
  void Dispose() {}
};

}  // namespace Game::Scripts::Behaviours
