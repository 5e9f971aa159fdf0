#include "game/world/PlatformUpgradeBehaviour.h"

#include <cassert>

#include "engine/core/Transform.h"
#include "game/economy/UpgradeController.h"

namespace Game::Scripts::Behaviours {

float PlatformUpgradeBehaviour::HeightFor(int level, Engine::Vector2 range, const FloatCurve& curve, float scaleFactor) {
  assert(range.y != range.x && "the height range must not be empty");
  float sum = 0;
  for (int i = 0; i < level; ++i)
    sum += curve.Evaluate(Engine::Clamp01((static_cast<float>(i) - range.x) / (range.y - range.x)));
  return scaleFactor * sum;
}

void PlatformUpgradeBehaviour::Apply() {
  auto* upgrades = Controllers::UpgradeController::Instance();
  // Before any purchase the height stat is 1; without the controller the platform stands there.
  const int level = upgrades ? upgrades->GetUpgradedStatValue(Enums::UpgradeType::Height) : 1;
  Engine::Transform& t = GetTransform();
  Engine::Vector3 local = t.LocalPosition();
  local.y = HeightFor(level, heightIncrementRange, heightIncrementCurve, scaleFactor);
  t.SetLocalPosition(local);
  if (player && playerSpawn) {
    const Engine::Transform& spawn = playerSpawn->GetTransform();
    player->GetTransform().SetPositionAndRotation(spawn.Position(), spawn.Rotation());
  }
}

void PlatformUpgradeBehaviour::OnEnable() {
  Engine::Handle<PlatformUpgradeBehaviour> self(this);
  _heightUpgraded = Controllers::UpgradeController::HeightUpgraded.Subscribe([self] {
    if (auto* platform = self.Get()) platform->Apply();
  });
  Apply();
}

void PlatformUpgradeBehaviour::OnDisable() {
  Controllers::UpgradeController::HeightUpgraded.Unsubscribe(_heightUpgraded);
  _heightUpgraded = Engine::NO_SUBSCRIPTION;
}

}  // namespace Game::Scripts::Behaviours
