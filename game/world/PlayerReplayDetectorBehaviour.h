// The recorder zone: from the moment the player character enters it, records the path of the
// character's root, one sample per physics step, and tells both replay characters where in the
// flip their animation must start; hands the path over when the replays begin.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/world/DummyPlayerCharacter.h"

namespace Game::Scripts::Behaviours {

class PlayerReplayDetectorBehaviour : public Engine::Component {
 public:
  // The share of the flip animation's cycle over which a replay's start point runs from the
  // beginning of its timeline to the end.
  static constexpr float START_WINDOW = 0.45f;

  // Authored.
  Engine::Handle<Engine::SceneObject> t;  // moved to the character's pose at each entry
  Engine::Handle<DummyPlayerCharacter> dummyPlayer;
  Engine::Handle<DummyPlayerCharacter> dummyPlayer2;

  // Where a replay's timeline starts (0..1 of its duration) for an animator's normalised time.
  static float StartProgress(float normalizedTime);

  // Stops recording for good and hands copies of the path to both replay characters.
  void SetDummyReplayLists();

  const std::vector<Engine::Vector3>& RecordedPositions() const { return _playerPosition; }
  const std::vector<Engine::Quaternion>& RecordedRotations() const { return _playerRotation; }
  bool IsRecording() const { return _player && !_forceQuit && _canRecord; }

  void OnTriggerEnter(const Engine::TriggerInfo& trigger) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;

 private:
  std::vector<Engine::Vector3> _playerPosition;
  std::vector<Engine::Quaternion> _playerRotation;
  bool _canRecord = false;
  bool _forceQuit = false;
  Engine::Handle<PlayerCharacterBehaviour> _player;
};

}  // namespace Game::Scripts::Behaviours
