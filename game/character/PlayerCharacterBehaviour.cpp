#include "game/character/PlayerCharacterBehaviour.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/BoneHitDetectorBehaviour.h"
#include "game/character/PlayerInputBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/UiController.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/DamageEffectController.h"
#include "game/world/FlightFit.h"
#include "game/world/Tags.h"

namespace Game::Scripts::Behaviours {

using Enums::HumanBodyPart;

namespace {

// Moves `current` along the straight line to `target` by at most `maxDelta`, stopping there.
Engine::Vector3 MoveTowards(const Engine::Vector3& current, const Engine::Vector3& target, float maxDelta) {
  const Engine::Vector3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDelta || distance < 1e-9f) return target;
  return current + delta / distance * maxDelta;
}

Game::Scripts::Controllers::UiController* Hud() { return Game::Scripts::Controllers::UiController::Instance(); }

}  // namespace

::Vesk::InventoryModule::Inventory& PlayerCharacterBehaviour::Inventory() {
  assert(playerInventory && "PlayerCharacterBehaviour has no playerInventory: author it from the inventory resource.");
  return playerInventory->Inventory();
}

void PlayerCharacterBehaviour::Initialize() {
  // The jump animation's take-off launches the character.
  _jumpSubscription.Reset();
  {
    Engine::Handle<PlayerCharacterBehaviour> self(this);
    _jumpSubscription =
        Engine::ScopedSubscription::On(playerAnimator, &PlayerAnimatorBehaviour::JumpTriggered, [self] {
          if (PlayerCharacterBehaviour* live = self.Get()) live->Jump();
        });
  }
  // The spin turns about this point.
  if (Engine::RigidBody* body = playerRb.Get(); body && rotationPoint)
    body->SetCenterOfMass(rotationPoint->GetTransform().LocalPosition());
  // Standing: every bone animated, rolls not counted, the body held.
  if (BipedalRagdollBehaviour* switcher = ragdoll.Get()) switcher->Toggle(false);
  if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->ToggleAnimator(true);
  if (RotationAccumulatorBehaviour* rolls = rotationAccumulator.Get()) rolls->SetEnabled(false);
  if (Engine::RigidBody* body = playerRb.Get()) body->SetKinematic(true);
  // The helmet as bought; no jump yet.
  if (HelmetAssigningController* helmets = helmetAssigner.Get()) helmets->Initialize();
  _didPlayerJump = false;
  // The limbs are shown, in this order.
  if (ToggleSkinnedMeshesByPartBehaviour* meshes = toggleParts.Get()) {
    meshes->Toggle(HumanBodyPart::LeftArm, true);
    meshes->Toggle(HumanBodyPart::LeftLeg, true);
    meshes->Toggle(HumanBodyPart::RightArm, true);
    meshes->Toggle(HumanBodyPart::RightLeg, true);
  }
  // The first press from now on starts the jump.
  _inputSubscription.Reset();
  Engine::Handle<PlayerCharacterBehaviour> self(this);
  _inputSubscription = Engine::ScopedSubscription::To(PlayerInputBehaviour::InputStateChanged, [self](bool state) {
    if (PlayerCharacterBehaviour* live = self.Get()) live->OnInputStateChanged(state);
  });
  _spinMultiplier = 0;
}

void PlayerCharacterBehaviour::OnInputStateChanged(bool state) {
  if (!_didPlayerJump) {
    // The first press of the level: the jump starts.
    if (auto* hud = Hud()) hud->ToggleBipedDamageIndicator(true);
    _didPlayerJump = true;
    _spinMultiplier = 0;
    if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->PlayJumpingAnimation();
    if (RotationAccumulatorBehaviour* rolls = rotationAccumulator.Get()) rolls->SetEnabled(true);
    if (auto* hud = Hud())
      if (auto* upgrades = hud->UpgradeDisplay()) upgrades->Close();
    if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->PlayPreparingAnimation();
    if (auto* tutorials = Utilities::Tutorials::TutorialController::Instance()) tutorials->StopActiveTutorial();
  }
  _isInputDown = state;
}

void PlayerCharacterBehaviour::Jump() {
  // Once per launch: a second take-off event must not double the contact handling.
  _boneHitSubscription.Reset();
  Engine::Handle<PlayerCharacterBehaviour> self(this);
  _boneHitSubscription = Engine::ScopedSubscription::To(
      BoneHitDetectorBehaviour::BoneHit, [self](Engine::Transform& bone, const Engine::ContactInfo& collision) {
        if (PlayerCharacterBehaviour* live = self.Get()) live->OnBoneHit(bone, collision);
      });
  if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->ToggleRootMotion(false);

  Controllers::UpgradeController* upgrades = Controllers::UpgradeController::Instance();
  assert(upgrades && "The player character launches by the height upgrade: an UpgradeController must exist.");
  const float h = upgrades ? static_cast<float>(upgrades->GetUpgradedStatValue(Enums::UpgradeType::Height)) : 1.0f;
  // Each height level straightens the launch by 0.05 degrees; at h = 200 it is vertical. That tilt
  // stands while its flight comes down on the stack; from the height where it no longer does, the
  // launch leans just enough to come down on the stack's top.
  float pitch = h * 0.05f - 10.0f;
  Engine::RigidBody* body = playerRb.Get();
  if (aimTarget && body) {
    const float g = -Engine::Physics::PhysicsWorld::Of(Owner().GetWorld()).Gravity().y;
    pitch = FlightFit::AimPitch(pitch, GetTransform().Position(), startingVelocity * 2.0f, *aimTarget, aimTolerance, g);
  }
  _currentValue = Engine::Euler(pitch, 180.0f, 0.0f);

  if (!body) return;
  body->SetKinematic(false);
  body->AddForce(_currentValue * Engine::Vector3(0, 1, 0) * (startingVelocity * 2.0f), Engine::ForceMode::VelocityChange);
}

void PlayerCharacterBehaviour::OnPhysicsStep() {
  // Height readout and the near-crash warning.
  if (Engine::SceneObject* ground = groundPoint.Get()) {
    const float d = glm::distance(GetTransform().Position(), ground->GetTransform().Position());
    if (auto* hud = Hud())
      if (auto* height = hud->HeightDisplay()) height->UpdateHeight(std::fabs(d));
    if (d <= nearCrashDistance) NearGround.Raise();
  }
  if (!_didPlayerJump) return;

  // The spin: faster and faster while held, dying down once released.
  if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->ToggleRotating(_isInputDown);
  const float step = static_cast<float>(Engine::Time::FixedDeltaTime());
  Engine::Vector3 target(0, 0, 0);
  float maxChange = 0;
  if (_isInputDown) {
    _spinMultiplier += step;
    target = Engine::Vector3(1, 0, 0) * spinAcceleration * _spinMultiplier;
    maxChange = step * spinUpRate;
  } else {
    maxChange = step * spinDownRate;
  }
  if (Engine::RigidBody* body = playerRb.Get())
    body->SetAngularVelocity(MoveTowards(body->AngularVelocity(), target, maxChange));
}

void PlayerCharacterBehaviour::GoLimp() {
  if (BipedalRagdollBehaviour* switcher = ragdoll.Get()) switcher->Toggle(true);
  // The bones leave the spun body: from here the ragdoll falls on its own.
  if (SkeletonBehaviour* rig = skeleton.Get()) rig->Hips().SetParent(nullptr, true);
  if (PlayerAnimatorBehaviour* animator = playerAnimator.Get()) animator->ToggleAnimator(false);
}

void PlayerCharacterBehaviour::OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& collision) {
  // Any bone's hit freezes the shown height, even one of another character.
  if (auto* hud = Hud())
    if (auto* height = hud->HeightDisplay()) height->IsUpdating = false;

  BipedalRagdollBehaviour* switcher = ragdoll.Get();
  const HumanBodyPart part = switcher ? switcher->BoneToBodyPart(&bone.Owner()) : HumanBodyPart::Invalid;
  if (part == HumanBodyPart::Invalid) return;

  if (collision.otherTag == GROUND_TAG) {
    GoLimp();
    if (RotationAccumulatorBehaviour* rolls = rotationAccumulator.Get()) rolls->SetEnabled(false);
    Grounded.Raise();
    return;
  }

  if (Engine::SceneObject* other = collision.otherObject.Get())
    if (auto* obstacle = other->GetComponent<Ketterfall::BreakableObstacleBehaviour>())
      if (Engine::SceneObject* ground = groundPoint.Get()) obstacle->Break(ground->GetTransform());
  Engine::Log::Info(Enums::BodyPartName(part), &Owner());
  GoLimp();
  if (auto* hud = Hud())
    if (auto* indicator = hud->BipedDamageIndicator()) indicator->SetDamaged(part);
  for (const BreakableBoneEntry& entry : breakableBoneDict) {
    if (entry.bone.Get() != &bone.Owner()) continue;
    if (::Behaviours::BreakableBoneBehaviour* breakable = entry.breakable.Get())
      Controllers::DamageEffectController::PlayerReceivedDamage(breakable->Owner(), *breakable);
    break;
  }
}

void PlayerCharacterBehaviour::TurnOff() {
  if (BipedalRagdollBehaviour* switcher = ragdoll.Get()) {
    switcher->Collect();
    switcher->Toggle(false);
  }
  if (Engine::SceneObject* visual = playerVisual.Get()) visual->SetActive(false);
}

void PlayerCharacterBehaviour::UnsubscribeAll() {
  _inputSubscription.Reset();
  _boneHitSubscription.Reset();
  _jumpSubscription.Reset();
}

void PlayerCharacterBehaviour::Dispose() {
  UnsubscribeAll();
  if (HelmetAssigningController* helmets = helmetAssigner.Get()) helmets->Dispose();
  _spinMultiplier = 0;
  if (Engine::RigidBody* body = playerRb.Get()) body->SetKinematic(true);
}

void PlayerCharacterBehaviour::OnDestroy() {
  UnsubscribeAll();
  // Hips detached at a contact and never collected are no longer under the character: they would
  // outlive it (and keep touching the next level's obstacles).
  SkeletonBehaviour* rig = skeleton.Get();
  if (!rig || !rig->hips || Owner().GetWorld().IsShuttingDown()) return;
  Engine::SceneObject& hips = *rig->hips;
  if (!hips.IsDestroyed() && !hips.GetTransform().IsChildOf(GetTransform())) Owner().GetWorld().Destroy(hips);
}

}  // namespace Game::Scripts::Behaviours
