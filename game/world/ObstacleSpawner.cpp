/*
 * Turns the earning level into a tier and a count, then builds the stack from the bottom up,
 * placing each obstacle by the one before it.
 */
#include "game/world/ObstacleSpawner.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/economy/UpgradeController.h"

namespace Game::Scripts::Behaviours {

// Levels 0-2 give tier 0, 3-5 tier 1, and 6 and up tier 2.
int ObstacleSpawner::TierFor(int earning) { return earning < 9 ? earning / 3 : 2; }

// The count drops where a new tier starts: levels 0, 1, 2 give 6, 10, 14, levels 3, 4, 5 give 6,
// 9, 12, and level 6 gives 3. From there it grows by 3 every third level.
int ObstacleSpawner::CountFor(int earning) {
  switch (TierFor(earning)) {
    case 0: return 4 * earning + 6;
    case 1: return 3 * earning - 3;
    default: return 3 * (earning / 3) - 3;
  }
}

int ObstacleSpawner::BuiltCountFor(int earning, int maxObstacles) {
  // A negative cap counts as 0.
  return std::min(CountFor(earning), std::max(maxObstacles, 0));
}

std::vector<Ketterfall::ObstacleBehaviour*> ObstacleSpawner::GenerateObstacles() {
  auto* upgrades = Controllers::UpgradeController::Instance();
  const int earning = upgrades ? upgrades->Earning() : 0;
  const int tier = TierFor(earning);
  const Engine::AssetReference& prefab = _obstaclePrefabs.at(static_cast<std::size_t>(tier));
  const int count = BuiltCountFor(earning, maxObstacles);

  std::vector<Ketterfall::ObstacleBehaviour*> obstacles;
  if (count <= 0) return obstacles;
  auto& assets = Engine::AssetSystem::Of(Owner().GetWorld());
  Engine::Vector3 position(0, 0, 0);
  for (int i = 0; i < count; ++i) {
    Engine::SceneObject* instance = assets.Instantiate(prefab.address, &GetTransform());
    if (!instance) break;  // the asset system has logged the unknown address
    Engine::Transform& t = instance->GetTransform();
    t.SetLocalScale(Engine::Vector3(1, 1, 1));
    t.SetLocalRotation(Engine::IdentityRotation());
    // With colliders 0.5 high the obstacles stand at local heights 0, 0.5, 1. One without a
    // collider adds no height, so the next takes the same place.
    if (!obstacles.empty()) {
      const Engine::BoxCollider* below = obstacles.back()->BoundingBox();
      position = obstacles.back()->GetTransform().LocalPosition() +
                 Engine::Vector3(0, below ? below->Bounds().Size().y : 0.0f, 0);
    }
    t.SetLocalPosition(position);
    auto* obstacle = instance->GetComponent<Ketterfall::ObstacleBehaviour>();
    if (!obstacle) {
      Engine::Log::Error("ObstacleSpawner: the template \"" + prefab.address + "\" has no obstacle", &Owner());
      // Removed because the returned list will not hold it; the obstacles already built stay.
      Owner().GetWorld().Destroy(*instance);
      break;
    }
    obstacles.push_back(obstacle);
  }
  return obstacles;
}

}  // namespace Game::Scripts::Behaviours
