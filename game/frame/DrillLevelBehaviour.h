// The game's level, on the root of every level asset: prepares the character, builds the
// obstacle stack and arms the damage close-up; pays for every roll and every broken obstacle
// during the flight; at the first landing reports the money as the score, then replays the
// crash twice under the two replay cameras and completes with success.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/character/PlayerCharacterBehaviour.h"
#include "game/character/RotationAccumulatorBehaviour.h"
#include "game/frame/LevelBehaviour.h"
#include "game/ui/hud/HudSeams.h"
#include "game/ui/feedback/EarningFeedbackController.h"
#include "game/world/DummyPlayerCharacter.h"
#include "game/world/ObstacleBehaviour.h"
#include "game/world/ObstacleSpawner.h"
#include "game/world/PlayerReplayDetectorBehaviour.h"

namespace Game::Scripts::Behaviours {

enum class DrillLevelState { Idle = 0, Recording = 1, Recorded = 2 };

class DrillLevelBehaviour : public LevelBehaviour {
 public:
  // Priority of the replay camera on air; the level's own cameras sit between it and 0.
  static constexpr int REPLAY_CAMERA_PRIORITY = 50;
  static constexpr int IDLE_CAMERA_PRIORITY = 0;
  static constexpr float REPLAY_DELAY = 2.0f;      // game seconds from the landing to the first replay
  static constexpr float SECOND_REPLAY_DELAY = 1.0f;

  // Authored.
  Engine::Handle<PlayerCharacterBehaviour> player;
  Engine::Handle<Engine::VirtualCamera> smashCam;
  Engine::Handle<Engine::VirtualCamera> smashCam2;
  Engine::Handle<DummyPlayerCharacter> dummyPlayer;
  Engine::Handle<DummyPlayerCharacter> dummyPlayer2;
  Engine::Handle<ObstacleSpawner> obstacleSpawner;
  Engine::Handle<PlayerReplayDetectorBehaviour> replayBehaviour;
  Engine::Handle<Engine::SceneObject> platformSpawn;  // where the character stands before launch
  // The recorder zone follows the stack and the platform: it starts `zoneLeadSeconds` of the
  // fastest fall above the stack's top, reaches `zoneDepthBelow` under its base, and is
  // `zoneMargin` wider than the stack on every side.
  float zoneLeadSeconds = 0.6f;
  float zoneDepthBelow = 0.5f;
  float zoneMargin = 4.0f;
  // How near the stack's edge a flight may come down and still crash through it.
  float aimEdgeMargin = 0.8f;
  // The camera's shake at the first impact: metres of wobble per m/s of the fall, at most
  // shakeMax, over shakeSeconds of real time.
  float shakePerSpeed = 0.012f;
  float shakeMax = 0.4f;
  float shakeSeconds = 0.35f;

  // The money of one roll or one broken obstacle at an earning level: (E + 1) × 5^k with
  // k = E div 3 clamped to 1..2.
  static int RewardFor(int earning);

  void Initialize(std::function<void()> onInitialized) override;
  void Dispose() override;

  // --- What the run summary reads ---------------------------------------------------------
  // The obstacles of the stack as last built: all of them stand until the launch, and the stack
  // is only rebuilt before it.
  int StackAtLaunch() const { return static_cast<int>(_obstacles.size()); }
  // Rolls and breaks that paid money before the landing (the score counts nothing after it).
  // Every contact of a bone with an intact obstacle breaks it, so an obstacle that several bones
  // hit in one physics step breaks, and pays, once per bone: the score is always the reward
  // times (PaidRolls + PaidBreaks).
  int PaidRolls() const { return _paidRolls; }
  int PaidBreaks() const { return _paidBreaks; }
  // The obstacles of the stack that broke before the landing, each counted once.
  int BrokenObstacles() const { return static_cast<int>(std::count(_brokenBeforeLanding.begin(), _brokenBeforeLanding.end(), true)); }
  int MoneyGainedOnLevel() const { return _moneyGainedOnLevel; }

  DrillLevelState State() const { return _state; }
  bool HasLanded() const { return _landed; }
  bool FirstReplayFinished() const { return _firstReplayFinished; }
  const std::vector<Engine::Handle<Ketterfall::ObstacleBehaviour>>& Obstacles() const { return _obstacles; }
  ::UI::Controllers::SmashCamController* SmashCamOverlay() const { return _smashCamController.Get(); }
  ::UI::Controllers::EarningFeedbackController* EarningFeedback() const { return _earningFeedback.Get(); }

 protected:
  void OnDestroy() override;
  void OnPhysicsStep() override;

 private:
  void BuildStack();
  // Points the character's launch at the stack's top and fits the recorder zone to the stack
  // and the platform as they stand now.
  void FitFlight();
  void DropStack();
  void SubscribeObstacle(Ketterfall::ObstacleBehaviour& obstacle);
  void UnsubscribeObstacles();
  void UnsubscribeStatics();
  void AddReward();
  void RestoreObstacles();

  void OnCompletedRoll(RotationAccumulatorBehaviour& accumulator);
  void OnObstacleBroken(std::size_t index);
  void PlayFirstImpact();
  // A "+reward" where the money was earned and the running total, during the flight only.
  void ShowEarning(const Engine::Vector3& where);
  void UnmountEarningFeedback();
  void OnGrounded();
  void OnReplayFinished();
  void OnEarningUpgraded();

  Engine::Routine ReplayRoutine();
  Engine::Routine FollowUpRoutine();

  DrillLevelState _state = DrillLevelState::Idle;
  int _moneyGainedOnLevel = 0;
  bool _firstReplayFinished = false;
  bool _landed = false;
  int _paidRolls = 0;
  int _paidBreaks = 0;
  Engine::Handle<::UI::Controllers::SmashCamController> _smashCamController;
  Engine::Handle<::UI::Controllers::EarningFeedbackController> _earningFeedback;
  std::vector<Engine::Handle<Ketterfall::ObstacleBehaviour>> _obstacles;
  std::vector<Engine::ScopedSubscription> _obstacleSubscriptions;  // same order as _obstacles
  std::vector<bool> _brokenBeforeLanding;                       // same order as _obstacles

  Engine::ScopedSubscription _groundedSubscription;
  Engine::ScopedSubscription _rollSubscription;
  Engine::ScopedSubscription _replaySubscription;
  Engine::ScopedSubscription _earningSubscription;
};

}  // namespace Game::Scripts::Behaviours
