/*
 * Runs one level from build to finish, driven by events rather than by a central loop. Initialize
 * builds the obstacle stack, aims the flight at it and subscribes to rolls, landings, finished
 * replays, earning purchases and each obstacle's break. Rolls and breaks add money until the first
 * landing passes the total on as the score and starts two timed routines, one per replay. The
 * obstacle handles, their subscriptions and the broken flags are parallel vectors sharing one
 * index, so they must be cleared and refilled together. Static events and mounted panels can
 * outlive a level, which is why callbacks hold a handle and check it.
 */
#include "game/frame/DrillLevelBehaviour.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/StoredValue.h"
#include "game/frame/TimeScaleController.h"
#include "game/tutorials/TutorialController.h"
#include "game/ui/hud/UiController.h"
#include "game/ui/feedback/Vibrator.h"
#include "game/world/DamageEffectController.h"
#include "game/world/CameraController.h"
#include "game/world/FlightFit.h"
#include "modules/ui/UISystem.h"

namespace Game::Scripts::Behaviours {

using Controllers::DamageEffectController;
using Controllers::TimeScaleController;
using CameraController = Controllers::Game::Scripts::Controllers::CameraController;
using Controllers::UiController;
using Controllers::UpgradeController;
using Helpers::Vibrator;

namespace {

// Falls back to 0 when there is no upgrade controller, so a roll or break still pays RewardFor(0),
// which is 5.
int CurrentEarning() {
  auto* upgrades = UpgradeController::Instance();
  return upgrades ? upgrades->Earning() : 0;
}

void SetPriority(const Engine::Handle<Engine::VirtualCamera>& camera, int priority) {
  if (auto* c = camera.Get()) c->priority = priority;
}

}  // namespace

// Integer division makes the reward jump at level 6: level 5 gives k = 1 and 6 × 5 = 30, level 6
// gives k = 2 and 7 × 25 = 175. From there k stays 2 and the reward grows by 25 a level. The
// product is computed in 64 bits, because a large stored level would overflow an int before the
// saturating add could limit it.
int DrillLevelBehaviour::RewardFor(int earning) {
  const int k = std::clamp(earning / 3, 1, 2);
  std::int64_t multiplier = 1;
  for (int i = 0; i < k; ++i) multiplier *= 5;
  return Engine::SaturatingAdd(0, (std::int64_t{earning} + 1) * multiplier);
}

void DrillLevelBehaviour::Initialize(std::function<void()> onInitialized) {
  LevelBehaviour::Initialize(std::move(onInitialized));
  SetPriority(smashCam, IDLE_CAMERA_PRIORITY);
  _moneyGainedOnLevel = 0;
  SetPriority(smashCam2, IDLE_CAMERA_PRIORITY);
  if (auto* character = player.Get()) character->Initialize();
  // The stack must exist before the subscriptions below are made: BuildStack empties the
  // subscription list, and SubscribeObstacle then numbers the obstacles in their stack order.
  BuildStack();
  DamageEffectController::Initialize();
  _state = DrillLevelState::Idle;

  UnsubscribeStatics();
  Engine::Handle<DrillLevelBehaviour> self(this);
  _groundedSubscription = Engine::ScopedSubscription::To(PlayerCharacterBehaviour::Grounded, [self] {
    if (auto* level = self.Get()) level->OnGrounded();
  });
  _rollSubscription = Engine::ScopedSubscription::To(RotationAccumulatorBehaviour::CompletedRoll, [self](RotationAccumulatorBehaviour& rolls) {
    if (auto* level = self.Get()) level->OnCompletedRoll(rolls);
  });
  _replaySubscription = Engine::ScopedSubscription::To(DummyPlayerCharacter::ReplayFinished, [self] {
    if (auto* level = self.Get()) level->OnReplayFinished();
  });
  _earningSubscription = Engine::ScopedSubscription::To(UpgradeController::EarningUpgraded, [self] {
    if (auto* level = self.Get()) level->OnEarningUpgraded();
  });
  for (const auto& obstacle : _obstacles) SubscribeObstacle(*obstacle);

  if (auto* hud = UiController::Instance()) {
    if (auto* upgrades = hud->UpgradeDisplay()) upgrades->Open();
    if (auto* height = hud->HeightDisplay()) height->Open();
    // The last level's red legs must not flash up again at this launch.
    if (auto* body = hud->BipedDamageIndicator()) body->ResetParts();
  }
  // Mounted only while no live panel is held, so a repeated Initialize keeps the one it has. The
  // panel arrives through a callback; if the level is gone by then, nobody would hold the panel,
  // so it is unmounted on the spot.
  if (!_earningFeedback) {
    Engine::Handle<DrillLevelBehaviour> self(this);
    Vesk::UIModule::UISystem::Mount<::UI::Controllers::EarningFeedbackController>(
        [self](::UI::Controllers::EarningFeedbackController& feedback) {
          feedback.Initialize();
          feedback.Open();
          if (auto* level = self.Get()) {
            level->_earningFeedback = Engine::Handle<::UI::Controllers::EarningFeedbackController>(&feedback);
          } else {
            Vesk::UIModule::UISystem::Unmount(feedback);
          }
        });
  }
  if (auto* tutorials = Utilities::Tutorials::TutorialController::Instance())
    tutorials->Play(Utilities::Tutorials::TutorialParams(Enums::TutorialType::Tap, {}, "Tap to jump!", 1.0f));
}

// Leaves the new obstacles unsubscribed: the caller has to run SubscribeObstacle over them in
// order afterwards. It only forgets the old obstacles and does not destroy them, which is
// DropStack's part. Without a spawner the stack stays empty and the flight is not fitted.
void DrillLevelBehaviour::BuildStack() {
  _obstacles.clear();
  _obstacleSubscriptions.clear();
  _brokenBeforeLanding.clear();
  if (!obstacleSpawner) return;
  for (Ketterfall::ObstacleBehaviour* obstacle : obstacleSpawner->GenerateObstacles()) {
    obstacle->Initialize();
    _obstacles.emplace_back(obstacle);
    _brokenBeforeLanding.push_back(false);
  }
  FitFlight();
}

void DrillLevelBehaviour::FitFlight() {
  ObstacleSpawner* spawner = obstacleSpawner.Get();
  if (!spawner) return;
  const Engine::Vector3 base = spawner->GetTransform().Position();
  float top = base.y;
  Engine::Vector2 footprint(0, 0);
  // Searches from the last obstacle backwards for the first one with a bounding box and takes it
  // as the top of the stack. Its position counts as the underside of the box, so an obstacle at y
  // = 6 with a box 1 high puts the top at 7. If none has a box, the top stays at the spawner's
  // height and the footprint at zero.
  for (auto it = _obstacles.rbegin(); it != _obstacles.rend(); ++it) {
    const Ketterfall::ObstacleBehaviour* obstacle = it->Get();
    const Engine::BoxCollider* box = obstacle ? obstacle->BoundingBox() : nullptr;
    if (!box) continue;
    const Engine::Vector3 size = box->Bounds().Size();
    top = obstacle->GetTransform().Position().y + size.y;
    footprint = Engine::Vector2(size.x, size.z);
    break;
  }
  PlayerCharacterBehaviour* character = player.Get();
  if (character) {
    character->aimTarget = Engine::Vector3(base.x, top, base.z);
    // The narrower side decides, less the edge margin: a 4 by 3 footprint with a margin of 0.8
    // gives 0.5 × 3 - 0.8 = 0.7. The floor of 0.25 keeps the tolerance positive for a narrow stack
    // or an empty footprint.
    character->aimTolerance = std::max(0.25f, 0.5f * std::min(footprint.x, footprint.y) - aimEdgeMargin);
  }

  PlayerReplayDetectorBehaviour* recorder = replayBehaviour.Get();
  auto* zone = recorder ? recorder->Owner().GetComponent<Engine::BoxCollider>() : nullptr;
  if (!zone || !character) return;
  const Engine::SceneObject* spawn = platformSpawn.Get();
  const float platformY = spawn ? spawn->GetTransform().Position().y : character->GetTransform().Position().y;
  // The sign is flipped so that downward gravity becomes a positive acceleration for the span
  // calculation.
  const float g = -Engine::Physics::PhysicsWorld::Of(Owner().GetWorld()).Gravity().y;
  const FlightFit::ZoneSpan span = FlightFit::RecorderZoneSpan(base.y, top, platformY, character->startingVelocity * 2.0f, g,
                                                               zoneLeadSeconds, zoneDepthBelow);
  // The margin is added on both sides, so a footprint 4 wide with a margin of 4 makes a zone 12
  // wide.
  const Engine::Vector3 size(footprint.x + 2 * zoneMargin, span.top - span.bottom, footprint.y + 2 * zoneMargin);
  const Engine::Vector3 node = zone->GetTransform().Position();
  // The collider's centre is an offset from its own node, hence the subtraction. A span from -0.5
  // to 10 has its middle at 4.75, which on a node at y = 2 becomes 2.75.
  const Engine::Vector3 centre(base.x - node.x, 0.5f * (span.top + span.bottom) - node.y, base.z - node.z);
  // Only a real change reaches the physics world: this runs every step before the landing.
  if (glm::distance(zone->Size(), size) > 1e-3f) zone->SetSize(size);
  if (glm::distance(zone->Center(), centre) > 1e-3f) zone->SetCenter(centre);
}

void DrillLevelBehaviour::OnPhysicsStep() {
  // The platform rises on a height purchase after the stack was built; the zone follows it.
  if (!_landed) FitFlight();
}

// The index is the list's size before the push, so it matches the obstacle's place in _obstacles
// only if this is called once per obstacle, in order, on a freshly cleared list.
void DrillLevelBehaviour::SubscribeObstacle(Ketterfall::ObstacleBehaviour& obstacle) {
  Engine::Handle<DrillLevelBehaviour> self(this);
  const std::size_t index = _obstacleSubscriptions.size();
  _obstacleSubscriptions.push_back(Engine::ScopedSubscription::On(
      Engine::Handle<Ketterfall::ObstacleBehaviour>(&obstacle), &Ketterfall::ObstacleBehaviour::Broken, [self, index] {
        if (auto* level = self.Get()) level->OnObstacleBroken(index);
      }));
}

void DrillLevelBehaviour::UnsubscribeObstacles() {
  // Kept in place: the indices the live handlers carry stay what they were.
  for (Engine::ScopedSubscription& subscription : _obstacleSubscriptions) subscription.Reset();
}

void DrillLevelBehaviour::UnsubscribeStatics() {
  _groundedSubscription.Reset();
  _rollSubscription.Reset();
  _replaySubscription.Reset();
  _earningSubscription.Reset();
}

void DrillLevelBehaviour::AddReward() {
  _moneyGainedOnLevel = Engine::SaturatingAdd(_moneyGainedOnLevel, RewardFor(CurrentEarning()));
}

void DrillLevelBehaviour::RestoreObstacles() {
  for (const auto& obstacle : _obstacles)
    if (auto* o = obstacle.Get()) o->Restore();
}

// The money is added before the pop-up is shown, so the running total on screen already includes
// this roll.
void DrillLevelBehaviour::OnCompletedRoll(RotationAccumulatorBehaviour& rolls) {
  AddReward();
  if (!_landed) {
    ++_paidRolls;
    ShowEarning(rolls.GetTransform().Position());
  }
  Vibrator::Light(0.1f);
  if (auto* hud = UiController::Instance())
    if (auto* praise = hud->EncouragementDisplay()) praise->DisplayMessage(false);
}

void DrillLevelBehaviour::OnObstacleBroken(std::size_t index) {
  // Tested before the counter is raised, so the impact effects play for the first break alone.
  if (_paidBreaks == 0) PlayFirstImpact();
  AddReward();
  ++_paidBreaks;
  // Setting a flag rather than counting keeps an obstacle that breaks several times at one in
  // BrokenObstacles, while _paidBreaks rises with every call.
  if (index < _brokenBeforeLanding.size()) _brokenBeforeLanding[index] = true;
  if (index < _obstacles.size())
    if (const auto* obstacle = _obstacles[index].Get()) ShowEarning(obstacle->GetTransform().Position());
  Vibrator::Medium();
}

void DrillLevelBehaviour::PlayFirstImpact() {
  // The first impact lands with a freeze, a moment of slow motion and a jolt of the camera as
  // hard as the fall.
  TimeScaleController::PlayImpactIfAny();
  const PlayerCharacterBehaviour* character = player.Get();
  const Engine::RigidBody* body = character ? character->playerRb.Get() : nullptr;
  const float speed = body ? glm::length(body->LinearVelocity()) : 0.0f;
  // With the default values a fall at 20 m/s shakes by 0.012 × 20 = 0.24, and the limit of 0.4 is
  // reached at about 33 m/s. Without a character body the speed counts as 0 and so does the shake.
  if (auto* brain = CameraController::MainCameraBrain())
    brain->Shake(std::min(shakeMax, shakePerSpeed * speed), shakeSeconds);
}

// Does nothing until the panel has been mounted; the money itself is already counted by then.
void DrillLevelBehaviour::ShowEarning(const Engine::Vector3& where) {
  auto* feedback = _earningFeedback.Get();
  if (!feedback) return;
  feedback->Pop(RewardFor(CurrentEarning()), where);
  feedback->ShowTotal(_moneyGainedOnLevel);
}

// Clearing the handle lets a later Initialize mount a new panel.
void DrillLevelBehaviour::UnmountEarningFeedback() {
  if (auto* feedback = _earningFeedback.Get()) Vesk::UIModule::UISystem::Unmount(*feedback);
  _earningFeedback = {};
}

void DrillLevelBehaviour::OnGrounded() {
  // Only the first landing counts: breaks after it earn nothing.
  _groundedSubscription.Reset();
  // Must happen before the replays, which restore the obstacles: a break during a replay then
  // finds no handler and pays nothing.
  UnsubscribeObstacles();
  // The wait after the landing runs at full speed, however the impact went.
  TimeScaleController::EndImpactIfAny();
  // Also stops the refitting in OnPhysicsStep, so the aim and the recorder zone stay as they were
  // at the landing.
  _landed = true;
  PassScore(_moneyGainedOnLevel);
  StartRoutine(ReplayRoutine());
}

Engine::Routine DrillLevelBehaviour::ReplayRoutine() {
  co_await Engine::WaitSeconds(REPLAY_DELAY);

  if (auto* hud = UiController::Instance()) {
    hud->ToggleHud(false);
    if (auto* height = hud->HeightDisplay()) height->Close();
    hud->ToggleBipedDamageIndicator(false);
  }
  if (auto* feedback = _earningFeedback.Get()) feedback->HideTotal();
  Engine::Handle<DrillLevelBehaviour> self(this);
  Vesk::UIModule::UISystem::Mount<::UI::Controllers::SmashCamController>([self](::UI::Controllers::SmashCamController& overlay) {
    overlay.Initialize();
    overlay.Open();
    if (auto* level = self.Get()) level->_smashCamController = Engine::Handle<::UI::Controllers::SmashCamController>(&overlay);
  });
  // The scene is reset before the dummy starts: the obstacles stand again, the recorder has filled
  // the replay lists and the real character is turned off. Slow motion begins only after the
  // launch.
  RestoreObstacles();
  if (auto* recorder = replayBehaviour.Get()) recorder->SetDummyReplayLists();
  if (auto* character = player.Get()) character->TurnOff();
  if (auto* dummy = dummyPlayer.Get()) {
    dummy->Initialize();
    dummy->GetTransform().SetParent(&GetTransform(), true);
    dummy->Launch();
  }
  TimeScaleController::SetReplaySlowMotionIfAny(true);
  SetPriority(smashCam, REPLAY_CAMERA_PRIORITY);
}

// Both dummies report through the same static event, so the flag tells the first finish from the
// second. The first one schedules the other replay; the second completes the level, always as a
// success, and only then is the replay overlay removed and the HUD brought back.
void DrillLevelBehaviour::OnReplayFinished() {
  // Full speed again before the wait for the second replay and before the level completes.
  TimeScaleController::SetReplaySlowMotionIfAny(false);
  if (!_firstReplayFinished) {
    _firstReplayFinished = true;
    StartRoutine(FollowUpRoutine());
    return;
  }
  CompleteLevel(true);
  if (auto* overlay = _smashCamController.Get()) Vesk::UIModule::UISystem::Unmount(*overlay);
  if (auto* hud = UiController::Instance()) hud->ToggleHud(true);
}

Engine::Routine DrillLevelBehaviour::FollowUpRoutine() {
  co_await Engine::WaitSeconds(SECOND_REPLAY_DELAY);

  if (auto* dummy = dummyPlayer.Get()) dummy->Owner().SetActive(false);
  SetPriority(smashCam, IDLE_CAMERA_PRIORITY);
  SetPriority(smashCam2, REPLAY_CAMERA_PRIORITY);
  // The second replay needs the full stack again, since the first one ran through the same
  // obstacles.
  RestoreObstacles();
  if (auto* dummy = dummyPlayer.Get()) dummy->TurnOff();
  if (auto* dummy = dummyPlayer2.Get()) {
    dummy->Initialize();
    dummy->GetTransform().SetParent(&GetTransform(), true);
    dummy->Launch();
  }
  TimeScaleController::SetReplaySlowMotionIfAny(true);
}

void DrillLevelBehaviour::OnEarningUpgraded() {
  // The old stack has to go first: BuildStack clears the handles, and without them the old
  // obstacles could no longer be disposed or destroyed.
  DropStack();
  BuildStack();
  for (const auto& obstacle : _obstacles) SubscribeObstacle(*obstacle);
}

void DrillLevelBehaviour::DropStack() {
  // Handlers are dropped before the obstacles are taken down, so nothing raised during disposal
  // can pay money or touch the flags.
  UnsubscribeObstacles();
  for (const auto& obstacle : _obstacles) {
    if (auto* o = obstacle.Get()) {
      o->Dispose();
      Owner().GetWorld().Destroy(o->Owner());
    }
  }
  _obstacles.clear();
  _obstacleSubscriptions.clear();
  _brokenBeforeLanding.clear();
}

// Takes the level down in any phase, so each part is looked up and skipped if it is gone. The time
// scale is reset here because a level may end in the middle of an impact or a slow-motion replay,
// and the next one must start at normal speed.
void DrillLevelBehaviour::Dispose() {
  LevelBehaviour::Dispose();
  UnsubscribeStatics();
  if (auto* dummy = dummyPlayer.Get()) dummy->Dispose();
  if (auto* dummy = dummyPlayer2.Get()) dummy->Dispose();
  DamageEffectController::Dispose();
  TimeScaleController::ResetAllIfAny();
  UnmountEarningFeedback();
  UnsubscribeObstacles();
  for (const auto& obstacle : _obstacles)
    if (auto* o = obstacle.Get()) o->Dispose();
  if (auto* spawner = obstacleSpawner.Get()) spawner->Dispose();
  if (auto* character = player.Get()) character->Dispose();
  if (auto* hud = UiController::Instance())
    if (auto* display = hud->DamagedBoneDisplay()) display->Close();
  if (auto* tutorials = Utilities::Tutorials::TutorialController::Instance()) tutorials->StopActiveTutorial();
}

// Covers a level destroyed without Dispose; after Dispose the subscriptions are already reset.
void DrillLevelBehaviour::OnDestroy() {
  UnsubscribeStatics();
  UnsubscribeObstacles();
}

}  // namespace Game::Scripts::Behaviours
