/*
 * Samples the character's root pose at each physics step into two parallel lists, starting when a
 * trigger collider that belongs to a character enters the zone. Entry also turns the animator's
 * cycle position into a start progress and gives it to both dummies. SetDummyReplayLists ends the
 * sampling and passes the lists on; after it, a new entry still updates the progress but adds no
 * samples until OnEnable clears the flags.
 */
#include "game/world/PlayerReplayDetectorBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/TriggerInfo.h"

namespace Game::Scripts::Behaviours {

float PlayerReplayDetectorBehaviour::StartProgress(float normalizedTime) {
  const float fraction = normalizedTime - std::floor(normalizedTime);
  // With START_WINDOW at 0.45, a time of 2.225 leaves 0.225 and gives 0.5, while 2.8 leaves 0.8,
  // is clamped to 0.45 and gives 1.
  return std::clamp(fraction, 0.0f, START_WINDOW) / START_WINDOW;
}

void PlayerReplayDetectorBehaviour::OnEnable() {
  _playerPosition = {};
  _playerRotation = {};
  _canRecord = false;
  _forceQuit = false;
}

void PlayerReplayDetectorBehaviour::OnDisable() {
  _playerPosition.clear();
  _playerRotation.clear();
}

void PlayerReplayDetectorBehaviour::OnTriggerEnter(const Engine::TriggerInfo& trigger) {
  if (!trigger.colliderIsTrigger) return;
  Engine::SceneObject* entrant = trigger.otherObject.Get();
  auto* character = entrant ? entrant->GetComponentInParent<PlayerCharacterBehaviour>() : nullptr;
  // Pieces, replay bones and anything else crossing the zone neither start nor stop a recording.
  if (!character) return;
  _player = Engine::Handle<PlayerCharacterBehaviour>(character);
  // A second entry appends to the same lists: they are emptied in OnEnable and OnDisable, not
  // here.
  _canRecord = true;
  const Engine::Transform& root = character->GetTransform();
  if (t) t->GetTransform().SetPositionAndRotation(root.Position(), root.Rotation());
  auto* animator = character->Owner().GetComponentInChildren<Engine::Animator>(true);
  const float progress = StartProgress(animator ? animator->GetCurrentStateNormalizedTime(0) : 0.0f);
  if (auto* dummy = dummyPlayer.Get()) dummy->clampedProgress = progress;
  if (auto* dummy = dummyPlayer2.Get()) dummy->clampedProgress = progress;
}

void PlayerReplayDetectorBehaviour::OnPhysicsStep() {
  PlayerCharacterBehaviour* player = _player.Get();
  if (!player || _forceQuit || !_canRecord) return;
  const Engine::Transform& root = player->GetTransform();
  // Both lists grow together, so one index names one pose.
  _playerPosition.push_back(root.Position());
  _playerRotation.push_back(root.Rotation());
}

void PlayerReplayDetectorBehaviour::SetDummyReplayLists() {
  _canRecord = false;
  _forceQuit = true;
  if (auto* dummy = dummyPlayer.Get()) dummy->SetReplayList(_playerPosition, _playerRotation);
  if (auto* dummy = dummyPlayer2.Get()) dummy->SetReplayList(_playerPosition, _playerRotation);
}

}  // namespace Game::Scripts::Behaviours
