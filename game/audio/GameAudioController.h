// Turns what happens in the game into sound: the launch, the spin's whooshes, rolls, breaks by
// tier, bone hits and breaks, the landing (the replays' crashes too), praise, coins, upgrades,
// taps, the game-over panel and the confetti; and one calm music loop. Follows the stored
// "SfxEnabled" and "MusicEnabled" switches at once, pauses the music while the game is paused or
// out of focus. Only listens and plays: nothing in the game depends on it. Lives in the main scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactInfo.h"
#include "game/audio/SoundCues.h"
#include "game/character/HumanBodyPart.h"

namespace Engine {
class Camera;
class Transform;
namespace Audio {
class AudioMixer;
}
}  // namespace Engine

namespace Game::Scripts::Behaviours {
class DrillLevelBehaviour;
class PlayerAnimatorBehaviour;
namespace Ketterfall {
class ObstacleBehaviour;
}
}  // namespace Game::Scripts::Behaviours

namespace Game::Scripts::Audio {

class GameAudioController final : public Engine::Component {
 public:
  static constexpr const char* CONTENT_FILE = "audio.json";
  static constexpr const char* RANDOM_STREAM = "audio";

  // Starts the effect `name` as tuned in content, `volume` and `pitch` scaling its own: nothing
  // while effects are switched off; otherwise recorded, and heard when a device is open.
  void PlayCue(const std::string& name, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f);

  // The switches as last applied.
  bool EffectsOn() const { return _effectsOn; }
  bool MusicOn() const { return _musicSwitch; }
  const SoundCues& Cues() const { return _cues; }

 protected:
  void OnCreate() override;
  void OnAfterFrame() override;
  void OnFocusChanged(bool hasFocus) override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  enum class MusicPhase { Off, Playing, Paused };

  Engine::Audio::AudioMixer* Mixer() const;
  void LoadSounds(Engine::Audio::AudioMixer& mixer);
  void RegisterEvents();
  void UnregisterEvents();
  void ApplySwitches();
  void UpdateMusic();

  // The level in play: its character's launch, its stack, its replay characters.
  void FollowLevel();
  void BindLevel(Behaviours::DrillLevelBehaviour* level);
  void UnbindLevel();
  void FollowObstacles(Behaviours::DrillLevelBehaviour& level);
  void UnsubscribeObstacles();
  void FollowSpin();

  void OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& hit);
  void OnGrounded();
  void OnReplayFinished();
  void OnCoin();
  void OnObstacleBroken(std::size_t index, const std::string& cue);
  double Now() const;
  float PanOf(const Engine::Vector3& position) const;

  SoundCues _cues;
  bool _effectsOn = true;
  bool _musicSwitch = true;
  bool _focused = true;
  bool _paused = false;
  MusicPhase _music = MusicPhase::Off;

  Engine::Handle<Behaviours::DrillLevelBehaviour> _level;
  Engine::Handle<Behaviours::PlayerAnimatorBehaviour> _animator;
  Engine::ScopedSubscription _launch;
  std::vector<Engine::Handle<Behaviours::Ketterfall::ObstacleBehaviour>> _obstacles;
  std::vector<Engine::ScopedSubscription> _obstacleSubscriptions;  // same order as _obstacles
  std::vector<double> _lastBreakAt;                            // same order as _obstacles
  std::map<std::string, double, std::less<>> _lastStartedAt;
  std::vector<Enums::HumanBodyPart> _breakableParts;           // of the player, for the replays
  Engine::Handle<Engine::Camera> _camera;
  bool _landed = false;
  int _rollsThisFlight = 0;
  float _spinRadians = 0;
  int _coinsThisFlight = 0;
  double _lastCoinAt = -1e9;

  std::vector<Engine::ScopedSubscription> _statics;
};

}  // namespace Game::Scripts::Audio
