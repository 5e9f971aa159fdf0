#include "game/world/PlatformUpgradeBehaviour.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradeController.h"

namespace Game::Scripts::Behaviours {

float PlatformUpgradeBehaviour::HeightFor(int level, Engine::Vector2 range, const FloatCurve& curve, float scaleFactor) {
  assert(range.y != range.x && "the height range must not be empty");
  float sum = 0;
  // Past the range every step is the same, so the rest of the sum is one product: a stored level
  // of two billion costs no more than level 40.
  const float last = std::max(range.x, range.y);
  int i = 0;
  for (; i < level && static_cast<float>(i) <= last + 1; ++i)
    sum += curve.Evaluate(Engine::Clamp01((static_cast<float>(i) - range.x) / (range.y - range.x)));
  if (i < level) {
    const float tail = curve.Evaluate(range.y > range.x ? 1.0f : 0.0f);
    sum += static_cast<float>(static_cast<double>(level - i) * tail);
  }
  return scaleFactor * sum;
}

void PlatformUpgradeBehaviour::Apply(bool ease) {
  auto* upgrades = Controllers::UpgradeController::Instance();
  // Before any purchase the height stat is 1; without the controller the platform stands there.
  const int level = upgrades ? upgrades->GetUpgradedStatValue(Enums::UpgradeType::Height) : 1;
  Engine::Transform& t = GetTransform();
  Engine::Transform* look = drawn ? &drawn->GetTransform() : nullptr;
  const float drawnY = look ? look->Position().y : t.Position().y;
  Engine::Vector3 local = t.LocalPosition();
  local.y = std::min(HeightFor(level, heightIncrementRange, heightIncrementCurve, scaleFactor), maxHeight);
  t.SetLocalPosition(local);
  if (player && playerSpawn) {
    const Engine::Transform& spawn = playerSpawn->GetTransform();
    player->GetTransform().SetPositionAndRotation(spawn.Position(), spawn.Rotation());
  }
  if (!look) return;
  _rise.Kill();
  // Only the drawing lags: nothing reads its place back into the platform or the physics.
  const float lag = ease && riseSeconds > 0 ? drawnY - t.Position().y : 0.0f;
  look->SetLocalPosition(Engine::Vector3(0, lag, 0));
  if (lag == 0) return;
  _rise = Engine::Tween::To<float>([look] { return look->LocalPosition().y; },
                                   [look](float y) { look->SetLocalPosition(Engine::Vector3(0, y, 0)); }, 0.0f, riseSeconds)
              .SetEase(Engine::Ease::OutCubic)
              .SetTarget(look, Guard());
}

void PlatformUpgradeBehaviour::OnEnable() {
  Engine::Handle<PlatformUpgradeBehaviour> self(this);
  _heightUpgraded = Engine::ScopedSubscription::To(Controllers::UpgradeController::HeightUpgraded, [self] {
    if (auto* platform = self.Get()) platform->Apply(true);
  });
  Apply();
}

void PlatformUpgradeBehaviour::OnDisable() {
  _heightUpgraded.Reset();
  _rise.Kill();
}

}  // namespace Game::Scripts::Behaviours
