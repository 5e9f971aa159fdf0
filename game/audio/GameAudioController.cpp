/*
 * Turns game events and per-frame polling into calls to the audio mixer, noting each effect and
 * music change in an audio record as well. Creation loads the cue tuning, renders the sounds,
 * subscribes to game events and applies the stored switches, in that order. After each frame the
 * switches are read again, the camera is looked up, and the current level, its obstacles and the
 * player's spin are followed. Event handlers work out a cue name, volume, pitch and pan and pass
 * them to PlayCue, which applies the effects switch, repeat gap, jitter and limits. Flight state
 * such as the landing flag, roll count and spin angle is reset when another level is bound.
 */
#include "game/audio/GameAudioController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/character/BoneHitDetectorBehaviour.h"
#include "game/character/PlayerAnimatorBehaviour.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "game/economy/UpgradeController.h"
#include "game/frame/DrillLevelBehaviour.h"
#include "game/frame/GameController.h"
#include "game/frame/SceneController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/panels/GameOverPanelView.h"
#include "game/ui/panels/MovingCoinsElement.h"
#include "game/world/BreakableObstacleBehaviour.h"
#include "game/world/ConfettiBehaviour.h"
#include "game/world/DummyPlayerCharacter.h"
#include "game/world/ObstacleSpawner.h"
#include "sdk/audio/AudioRecord.h"

namespace Game::Scripts::Audio {

using Behaviours::DrillLevelBehaviour;
using Behaviours::DummyPlayerCharacter;
using Behaviours::PlayerCharacterBehaviour;
using Enums::HumanBodyPart;

namespace {

constexpr const char* GROUND_TAG = "Ground";

// The share u is held to 0..1, so a speed above the tuned range stays at the b end instead of
// overshooting it.
float Lerp(float a, float b, float u) { return a + (b - a) * std::clamp(u, 0.0f, 1.0f); }

// A missing ragdoll gives Invalid, the same answer as a bone of another character, so callers need
// only one test.
HumanBodyPart PartOf(const Behaviours::BipedalRagdollBehaviour* ragdoll, const Engine::SceneObject& bone) {
  return ragdoll ? ragdoll->BoneToBodyPart(&bone) : HumanBodyPart::Invalid;
}

}  // namespace

Engine::Audio::AudioMixer* GameAudioController::Mixer() const {
  auto* system = Owner().GetWorld().GetSystem<Engine::Audio::AudioSystem>();
  return system ? system->Mixer() : nullptr;
}

// The order matters: LoadSounds reads _cues, and ApplySwitches may start the music at once, so the
// track must already have been handed to the mixer.
void GameAudioController::OnCreate() {
  _cues = SoundCues::Load(Engine::ContentData::File(CONTENT_FILE));
  if (Engine::Audio::AudioMixer* mixer = Mixer()) LoadSounds(*mixer);
  RegisterEvents();
  ApplySwitches();
}

void GameAudioController::LoadSounds(Engine::Audio::AudioMixer& mixer) {
  mixer.SetEffectsGain(_cues.effectsGain);
  // Rendered once per device: a scene built again finds them there.
  for (const auto& [name, recipe] : _cues.recipes)
    if (!mixer.HasEffect(name)) mixer.AddEffect(name, Engine::Audio::RenderEffect(recipe, mixer.SampleRate()), _cues.Cue(name).maxVoices);
  if (_cues.music && !mixer.HasMusic()) mixer.SetMusic(Engine::Audio::RenderMusic(*_cues.music, mixer.SampleRate()));
}

void GameAudioController::RegisterEvents() {
  using namespace Game::Scripts;
  // The callbacks hold a handle instead of a bare pointer and look it up on each call, so one that
  // arrives after this component is gone does nothing.
  Engine::Handle<GameAudioController> self(this);
  // Ties each subscription id to its event in _statics, so clearing that vector ends them all.
  auto keep = [this](auto& event, Engine::SubscriptionId id) { _statics.emplace_back(event, id); };
  // Builds a listener that takes whatever arguments an event passes and ignores them, so one
  // helper fits events of different signatures.
  auto cue = [self](const char* name) {
    return [self, name](auto&&...) {
      if (auto* live = self.Get()) live->PlayCue(name);
    };
  };

  keep(Behaviours::BoneHitDetectorBehaviour::BoneHit,
       Behaviours::BoneHitDetectorBehaviour::BoneHit.Subscribe([self](Engine::Transform& bone, const Engine::ContactInfo& hit) {
         if (auto* live = self.Get()) live->OnBoneHit(bone, hit);
       }));
  keep(PlayerCharacterBehaviour::Grounded, PlayerCharacterBehaviour::Grounded.Subscribe([self] {
         if (auto* live = self.Get()) live->OnGrounded();
       }));
  keep(DummyPlayerCharacter::ReplayFinished, DummyPlayerCharacter::ReplayFinished.Subscribe([self] {
         if (auto* live = self.Get()) live->OnReplayFinished();
       }));
  keep(Behaviours::RotationAccumulatorBehaviour::CompletedRoll,
       Behaviours::RotationAccumulatorBehaviour::CompletedRoll.Subscribe([self](Behaviours::RotationAccumulatorBehaviour&) {
         auto* live = self.Get();
         if (!live) return;
         const StepTuning& steps = live->_cues.roll;
         // The count is read before it is raised, so the first roll plays at its base pitch. With
         // a pitchStep of 0.1 and maxSteps of 3, the rolls play at 1.0, 1.1, 1.2, 1.3 and then
         // stay at 1.3. BindLevel sets the count back to zero.
         const int step = std::min(live->_rollsThisFlight++, steps.maxSteps);
         live->PlayCue("roll", 1.0f, 1.0f + steps.pitchStep * static_cast<float>(step));
       }));
  keep(::UI::Controllers::EncouragementMessageController::MessageShown,
       ::UI::Controllers::EncouragementMessageController::MessageShown.Subscribe(cue("praise")));
  keep(MovingCoinsElement::CoinReachedTarget, MovingCoinsElement::CoinReachedTarget.Subscribe([self] {
         if (auto* live = self.Get()) live->OnCoin();
       }));
  keep(Controllers::UpgradeController::HeightUpgraded, Controllers::UpgradeController::HeightUpgraded.Subscribe(cue("upgrade")));
  keep(Controllers::UpgradeController::HelmetUpgraded, Controllers::UpgradeController::HelmetUpgraded.Subscribe(cue("upgrade")));
  keep(Controllers::UpgradeController::EarningUpgraded, Controllers::UpgradeController::EarningUpgraded.Subscribe(cue("upgrade")));
  keep(Engine::UI::Selectable::Clicked, Engine::UI::Selectable::Clicked.Subscribe(cue("tap")));
  keep(UI::Views::Panels::GameOverPanelView::Opening, UI::Views::Panels::GameOverPanelView::Opening.Subscribe(cue("panel_open")));
  keep(Behaviours::ConfettiBehaviour::Launched, Behaviours::ConfettiBehaviour::Launched.Subscribe(cue("confetti")));
}

void GameAudioController::UnregisterEvents() {
  _statics.clear();
  UnbindLevel();
}

void GameAudioController::OnDestroy() {
  UnregisterEvents();
  // The mixer is reached through the world's audio system and is not owned here, so music started
  // by this component has to be stopped explicitly. A phase of Off means there is nothing to stop
  // or record.
  if (_music != MusicPhase::Off) {
    if (Engine::Audio::AudioMixer* mixer = Mixer()) mixer->StopMusic(0);
    Sdk::Audio::AudioRecord::Of(Owner().GetWorld()).Music("stop", _cues.track);
    _music = MusicPhase::Off;
  }
}

// --- Switches and music -------------------------------------------------------------------

void GameAudioController::ApplySwitches() {
  // The game root reads the store at every access, so a change shows here the frame it is made.
  const auto* game = Controllers::GameController::Instance();
  // With no game controller both switches count as on.
  const bool effects = game ? game->SfxEnabled() : true;
  const bool music = game ? game->MusicEnabled() : true;
  // Compares with the value from the previous call, so sounding effects are cut once, on the
  // change from on to off. _effectsOn must therefore be assigned after this test.
  if (_effectsOn && !effects)
    if (Engine::Audio::AudioMixer* mixer = Mixer()) mixer->StopEffects();
  _effectsOn = effects;
  _musicSwitch = music;
  UpdateMusic();
}

// Moves the music phase towards what the switch, focus and pause ask for, one transition at most
// per call. It runs every frame as well as on focus and pause changes, so a call that finds the
// phase already right must do nothing. The phase and record advance even without a mixer.
void GameAudioController::UpdateMusic() {
  if (!_cues.music) return;
  Engine::Audio::AudioMixer* mixer = Mixer();
  auto& record = Sdk::Audio::AudioRecord::Of(Owner().GetWorld());
  const bool suspended = !_focused || _paused;
  switch (_music) {
    case MusicPhase::Off:
      // Music switched on while suspended stays Off; the first call after the suspension ends
      // starts it.
      if (!_musicSwitch || suspended) return;
      if (mixer) mixer->PlayMusic(_cues.musicTuning.fadeInSeconds, _cues.musicTuning.volume);
      record.Music("play", _cues.track);
      _music = MusicPhase::Playing;
      return;
    case MusicPhase::Playing:
    case MusicPhase::Paused:
      // The switch is tested before the suspension, so paused music can also be switched off.
      // Switching it on again then goes through Off and starts with a fade-in rather than a
      // resume.
      if (!_musicSwitch) {
        if (mixer) mixer->StopMusic(_cues.musicTuning.fadeOutSeconds);
        record.Music("stop", _cues.track);
        _music = MusicPhase::Off;
      } else if (suspended && _music == MusicPhase::Playing) {
        if (mixer) mixer->PauseMusic();
        record.Music("pause", _cues.track);
        _music = MusicPhase::Paused;
      } else if (!suspended && _music == MusicPhase::Paused) {
        if (mixer) mixer->ResumeMusic();
        record.Music("resume", _cues.track);
        _music = MusicPhase::Playing;
      }
      return;
  }
}

void GameAudioController::OnFocusChanged(bool hasFocus) {
  _focused = hasFocus;
  UpdateMusic();
}

void GameAudioController::OnPause(bool paused) {
  _paused = paused;
  UpdateMusic();
}

// --- Effects ------------------------------------------------------------------------------

void GameAudioController::PlayCue(const std::string& name, float volume, float pitch, float pan) {
  if (!_effectsOn) return;
  const CueTuning& tuning = _cues.Cue(name);
  if (tuning.minGapSeconds > 0) {
    // The first request for a name inserts its time and skips the gap test. A refused request
    // leaves the stored time alone, so the gap counts from the last start: with a gap of 0.1,
    // requests at 0, 0.06 and 0.12 seconds play, drop and play.
    auto [last, fresh] = _lastStartedAt.try_emplace(name, Now());
    if (!fresh && Now() - last->second < tuning.minGapSeconds) return;
    last->second = Now();
  }
  const float v = std::clamp(tuning.volume * volume, 0.0f, 1.0f);
  float p = pitch;
  // A jitter of 0.05 multiplies the requested pitch by something between 0.95 and 1.05. The limits
  // below apply after this, so jitter cannot push the pitch outside them.
  if (tuning.pitchJitter > 0)
    p *= 1.0f + Engine::Random::Stream(RANDOM_STREAM).Range(-tuning.pitchJitter, tuning.pitchJitter);
  p = std::clamp(p, 0.25f, 4.0f);
  const float side = std::clamp(pan, -1.0f, 1.0f);
  Sdk::Audio::AudioRecord::Of(Owner().GetWorld()).Effect(name, v, p, side);
  if (Engine::Audio::AudioMixer* mixer = Mixer()) mixer->PlayEffect(name, v, p, side);
}

double GameAudioController::Now() const { return Owner().GetWorld().TimeData().time; }

// The switches come first so that this frame's whoosh obeys them. The camera must be current
// before FollowSpin asks PanOf for a position, and a new level must be bound before its player's
// spin is added up.
void GameAudioController::OnAfterFrame() {
  ApplySwitches();
  _camera = Engine::Handle<Engine::Camera>(Engine::Camera::Main(Owner().GetWorld()));
  FollowLevel();
  FollowSpin();
}

// Projects the position onto the camera's horizontal view: 0 is the centre and the screen edges
// give plus or minus panWidth. With a 60 degree field of view and an aspect of 0.5, halfWidth is
// about 0.289; a point 10 ahead and 1 to the right is then at 0.35 of the half screen, and a
// panWidth of 0.7 makes the pan about 0.24. With no camera the sound is centred.
float GameAudioController::PanOf(const Engine::Vector3& position) const {
  const Engine::Camera* camera = _camera.Get();
  if (!camera) return 0.0f;
  const Engine::Transform& view = camera->GetTransform();
  const Engine::Vector3 d = position - view.Position();
  const float across = glm::dot(d, view.Right());
  const float ahead = glm::dot(d, view.Forward());
  // Behind the camera or almost level with it the division would flip the side or blow up, so the
  // sound goes fully to the side it is on.
  if (ahead < 0.1f) return across >= 0 ? _cues.panWidth : -_cues.panWidth;
  const float halfWidth = std::tan(glm::radians(camera->fieldOfView) * 0.5f) * camera->Aspect();
  return std::clamp(across / (ahead * halfWidth), -1.0f, 1.0f) * _cues.panWidth;
}

// --- The level in play --------------------------------------------------------------------

void GameAudioController::FollowLevel() {
  auto* scenes = Controllers::SceneController::Instance();
  auto* level = scenes ? dynamic_cast<DrillLevelBehaviour*>(scenes->CurrentLevel()) : nullptr;
  // The level is polled each frame, and binding happens only when it differs from the one held.
  if (level != _level.Get()) BindLevel(level);
  if (level) FollowObstacles(*level);
}

// Releases the old level before taking the new one, and starts the flight state afresh. A null
// level leaves everything released; a level without a player is still held, so its obstacles are
// followed.
void GameAudioController::BindLevel(DrillLevelBehaviour* level) {
  UnbindLevel();
  _level = Engine::Handle<DrillLevelBehaviour>(level);
  _landed = false;
  _rollsThisFlight = 0;
  _spinRadians = 0;
  if (!level) return;
  PlayerCharacterBehaviour* player = level->player.Get();
  if (!player) return;
  if (player->playerAnimator.Get()) {
    _animator = player->playerAnimator;
    Engine::Handle<GameAudioController> self(this);
    _launch = Engine::ScopedSubscription::On(_animator, &Behaviours::PlayerAnimatorBehaviour::JumpTriggered, [self] {
      if (auto* live = self.Get()) live->PlayCue("launch");
    });
  }
  // The replay characters have no break animations of their own: their bones of the same parts
  // crunch as the player's did.
  for (const auto& entry : player->breakableBoneDict)
    if (const Engine::SceneObject* bone = entry.bone.Get())
      if (HumanBodyPart part = PartOf(player->ragdoll.Get(), *bone); part != HumanBodyPart::Invalid) _breakableParts.push_back(part);
}

void GameAudioController::UnbindLevel() {
  _launch.Reset();
  _animator.Reset();
  UnsubscribeObstacles();
  _breakableParts.clear();
  _level.Reset();
}

// Compares the level's handles with the copy kept here, so an unchanged stack costs no new
// subscriptions.
void GameAudioController::FollowObstacles(DrillLevelBehaviour& level) {
  // The stack is rebuilt by an earning upgrade; follow whatever stands now.
  if (level.Obstacles() == _obstacles) return;
  UnsubscribeObstacles();
  auto* upgrades = Controllers::UpgradeController::Instance();
  // The tier is worked out once per rebuilt stack, and each listener keeps its own copy of the
  // resulting cue name. Without an upgrade controller the earning level counts as 0.
  const int tier = Behaviours::ObstacleSpawner::TierFor(upgrades ? upgrades->Earning() : 0);
  const std::string name = "break_tier" + std::to_string(std::clamp(tier, 0, 2));
  Engine::Handle<GameAudioController> self(this);
  for (const auto& handle : level.Obstacles()) {
    // Taken before the push, so the index captured by the listener matches this obstacle's place
    // in _obstacles and _lastBreakAt. The far past start time lets the first break through.
    const std::size_t index = _obstacles.size();
    _obstacles.push_back(handle);
    _lastBreakAt.push_back(-1e9);
    _obstacleSubscriptions.push_back(
        Engine::ScopedSubscription::On(handle, &Behaviours::Ketterfall::ObstacleBehaviour::Broken, [self, index, name] {
          if (auto* live = self.Get()) live->OnObstacleBroken(index, name);
        }));
  }
}

void GameAudioController::OnObstacleBroken(std::size_t index, const std::string& cue) {
  if (index >= _obstacles.size()) return;
  auto* obstacle = _obstacles[index].Get();
  // The time is kept per obstacle, so two different obstacles can crash together. With
  // breakRepeatSeconds at 0.25, breaks of one obstacle at 1.0, 1.1 and 1.3 seconds play, drop and
  // play, because a dropped one does not move the stored time.
  if (!obstacle || Now() - _lastBreakAt[index] < _cues.breakRepeatSeconds) return;
  _lastBreakAt[index] = Now();
  PlayCue(cue, 1.0f, 1.0f, PanOf(obstacle->GetTransform().Position()));
}

// The three lists share their indices and have to be emptied together.
void GameAudioController::UnsubscribeObstacles() {
  _obstacleSubscriptions.clear();  // each ends itself, whether its obstacle still stands or not
  _obstacles.clear();
  _lastBreakAt.clear();
}

void GameAudioController::FollowSpin() {
  DrillLevelBehaviour* level = _level.Get();
  PlayerCharacterBehaviour* player = level ? level->player.Get() : nullptr;
  Engine::RigidBody* body = player ? player->playerRb.Get() : nullptr;
  // Whooshes belong to the flight: they need a jump and end at the first landing, when OnGrounded
  // sets _landed.
  if (!body || !player->DidPlayerJump() || _landed) return;
  const SpinTuning& spin = _cues.spin;
  const float speed = glm::length(body->AngularVelocity());
  if (speed < spin.minSpeed) {
    // Dropping below the minimum speed discards the part turn, so slow tumbling cannot add up to a
    // whoosh.
    _spinRadians = 0;
    return;
  }
  // A whoosh per half turn or so, brighter and louder the faster he spins.
  _spinRadians += speed * static_cast<float>(Engine::Time::DeltaTime());
  if (_spinRadians < spin.radiansPerWhoosh) return;
  // Keeps the remainder so the rhythm does not drift. One long frame plays a single whoosh however
  // far it turned: at 3.1416 per whoosh, a sum of 7.0 plays once and carries about 0.717 over.
  _spinRadians = std::fmod(_spinRadians, spin.radiansPerWhoosh);
  // With speeds of 2 to 12, a spin of 7 rad/s gives 0.5, which is a volume of 0.475 between 0.2
  // and 0.75 and a pitch of 1.25 between 0.8 and 1.7.
  const float u = (speed - spin.minSpeed) / (spin.fullSpeed - spin.minSpeed);
  PlayCue("whoosh", Lerp(spin.volumeLow, spin.volumeHigh, u), Lerp(spin.pitchLow, spin.pitchHigh, u),
          PanOf(player->GetTransform().Position()));
}

// The event is shared by all characters, so the bone is first matched to the player or one of the
// two replay characters, and a hit on any other is ignored. What was touched then decides the cue.
void GameAudioController::OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& hit) {
  DrillLevelBehaviour* level = _level.Get();
  if (!level) return;
  const Engine::SceneObject& node = bone.Owner();
  PlayerCharacterBehaviour* player = level->player.Get();
  const bool ofPlayer = player && PartOf(player->ragdoll.Get(), node) != HumanBodyPart::Invalid;
  DummyPlayerCharacter* dummy = nullptr;
  HumanBodyPart part = HumanBodyPart::Invalid;
  // Stops at the first replay character owning the bone, leaving its body part in `part` for the
  // breakable test further down.
  if (!ofPlayer)
    for (const auto* replay : {&level->dummyPlayer, &level->dummyPlayer2})
      if (DummyPlayerCharacter* d = replay->Get(); d && (part = PartOf(d->ragdoll.Get(), node)) != HumanBodyPart::Invalid) {
        dummy = d;
        break;
      }
  if (!ofPlayer && !dummy) return;
  // A contact without points is panned from the bone itself.
  const float pan = PanOf(hit.pointCount > 0 ? hit.points[0].point : bone.Position());

  if (hit.otherTag == GROUND_TAG) {
    // The first touch is the landing (Grounded, ReplayFinished); a replay's later ones thud here,
    // the player's come through Grounded.
    if (dummy && dummy->IsGrounded()) PlayCue("bone_hit", _cues.groundThudVolume, 1.0f, pan);
    return;
  }
  const Engine::SceneObject* other = hit.otherObject.Get();
  const bool onObstacle = other && other->GetComponent<Behaviours::Ketterfall::BreakableObstacleBehaviour>();
  bool breakable = false;
  if (ofPlayer) {
    // The player's bone counts as breakable only while its breakable still exists; after that it
    // sounds like an ordinary hit.
    for (const auto& entry : player->breakableBoneDict) breakable |= entry.bone.Get() == &node && entry.breakable.Exists();
  } else {
    breakable = std::find(_breakableParts.begin(), _breakableParts.end(), part) != _breakableParts.end();
  }
  // A break needs both a breakable bone and a breakable obstacle; either one alone gives the plain
  // hit.
  PlayCue(breakable && onObstacle ? "bone_break" : "bone_hit", 1.0f, 1.0f, pan);
}

void GameAudioController::OnGrounded() {
  // Raised at every ground contact of the player's bones; only the first is the landing.
  DrillLevelBehaviour* level = _level.Get();
  PlayerCharacterBehaviour* player = level ? level->player.Get() : nullptr;
  const float pan = player ? PanOf(player->GetTransform().Position()) : 0.0f;
  if (_landed) {
    PlayCue("bone_hit", _cues.groundThudVolume, 1.0f, pan);
    return;
  }
  // Besides choosing the cue for later contacts, this flag silences FollowSpin until another level
  // is bound.
  _landed = true;
  PlayCue("land", 1.0f, 1.0f, pan);
}

// The event does not say which replay ended, so the pan comes from a replay character that is
// grounded and active. If both are, the second one decides; if neither is, the sound is centred.
void GameAudioController::OnReplayFinished() {
  float pan = 0.0f;
  if (DrillLevelBehaviour* level = _level.Get())
    for (const auto* replay : {&level->dummyPlayer, &level->dummyPlayer2})
      if (DummyPlayerCharacter* d = replay->Get(); d && d->IsGrounded() && d->Owner().ActiveInHierarchy())
        pan = PanOf(d->GetTransform().Position());
  PlayCue("land", 1.0f, 1.0f, pan);
}

void GameAudioController::OnCoin() {
  // Each coin of one flight rings a little higher than the one before.
  const double now = Now();
  // The pause is measured from the previous coin, not from the start of the run. With
  // newRunAfterSeconds at 0.5, coins at 0, 0.3 and 0.6 seconds take steps 0, 1 and 2, and one at
  // 1.2 starts again at step 0.
  if (now - _lastCoinAt > _cues.coin.newRunAfterSeconds) _coinsThisFlight = 0;
  _lastCoinAt = now;
  const int step = std::min(_coinsThisFlight++, _cues.coin.maxSteps);
  PlayCue("coin", 1.0f, 1.0f + _cues.coin.pitchStep * static_cast<float>(step));
}

}  // namespace Game::Scripts::Audio
