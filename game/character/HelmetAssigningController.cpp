/*
 * Keeps at most one helmet instance, rebuilt from the stored upgrade level instead of being
 * altered in place. Start-up and the upgrade event both run removal and then creation; only the
 * event asks for the growing effect. The instance handle and the tween handle are shared between
 * the two steps, so removal must deal with both before creation overwrites them.
 */
#include "game/character/HelmetAssigningController.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/economy/UpgradeController.h"

namespace Game::Scripts::Behaviours {

using Controllers::UpgradeController;

void HelmetAssigningController::Initialize() {
  RemoveHelmet();
  PutHelmetOn();
  // Initialised twice without a Dispose: still one subscription.
  _upgradeSubscription.Reset();
  // The callback captures a handle instead of `this`, so an event that finds the component gone
  // does nothing.
  Engine::Handle<HelmetAssigningController> self(this);
  _upgradeSubscription = Engine::ScopedSubscription::To(UpgradeController::HelmetUpgraded, [self] {
    if (HelmetAssigningController* live = self.Get()) live->OnHelmetUpgraded();
  });
}

void HelmetAssigningController::Dispose() {
  RemoveHelmet();
  _upgradeSubscription.Reset();
}

void HelmetAssigningController::OnDestroy() {
  _upgradeSubscription.Reset();
}

void HelmetAssigningController::OnHelmetUpgraded() {
  RemoveHelmet();
  // The event carries no level: Upgrade stores the new one before raising it, so the read in here
  // already sees it.
  PutHelmetOn(true);
}

void HelmetAssigningController::RemoveHelmet() {
  // The tween's lambdas hold a raw pointer to the helmet's transform, so it has to end before the
  // helmet is released.
  _pop.Kill();
  if (Engine::SceneObject* helmet = _instantiatedHelmet.Get(); helmet && !helmet->IsDestroyed())
    Engine::AssetSystem::Of(Owner().GetWorld()).Release(*helmet);
  _instantiatedHelmet.Reset();
}

void HelmetAssigningController::PutHelmetOn(bool pop) {
  UpgradeController* upgrades = UpgradeController::Instance();
  assert(upgrades && "HelmetAssigningController needs an UpgradeController in the scene.");
  if (!upgrades) return;
  const int level = upgrades->GetUpgradedStatValue(Enums::UpgradeType::Helmet);
  if (level <= 0) return;
  // Levels past the last model keep wearing it: level 3 looks up key 3, level 8 looks up key 6.
  const Engine::AssetReference& helmet = Helmets.at(std::min(level, MAX_HELMET_LEVEL));
  Engine::SceneObject* socket = helmetParent.Get();
  Engine::Transform* parent = socket ? &socket->GetTransform() : nullptr;
  Engine::SceneObject* instance = Engine::AssetSystem::Of(Owner().GetWorld()).Instantiate(helmet.address, parent);
  if (!instance) return;
  // Built where the template puts it; worn exactly on the socket.
  Engine::Transform& t = instance->GetTransform();
  if (parent && t.Parent() != parent) t.SetParent(parent, true);
  t.SetLocalPosition(Engine::Vector3(0, 0, 0));
  t.SetLocalScale(Engine::Vector3(1, 1, 1));
  t.SetLocalRotation(Engine::IdentityRotation());
  _instantiatedHelmet = Engine::Handle<Engine::SceneObject>(instance);
  if (!pop || popSeconds <= 0) return;
  Engine::Transform* worn = &t;
  // Growth runs from 0.01 to 1, and OutBack overshoots full size briefly before settling.
  t.SetLocalScale(Engine::Vector3(0.01f));
  _pop = Engine::Tween::To<float>([worn] { return worn->LocalScale().x; },
                                  [worn](float s) { worn->SetLocalScale(Engine::Vector3(s)); }, 1.0f, popSeconds)
             .SetEase(Engine::Ease::OutBack)
             .SetTarget(worn, Guard());
}

}  // namespace Game::Scripts::Behaviours
