// A replay character: plays back the recorded path of the player's root, one sample per physics
// step, while a timeline gives its body the flipping pose; at its first ground contact it goes
// limp and announces the end of the replay.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/TimelinePlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactInfo.h"
#include "game/character/BipedalRagdollBehaviour.h"
#include "game/character/HelmetAssigningController.h"
#include "game/character/SkeletonBehaviour.h"
#include "game/character/ToggleSkinnedMeshesByPartBehaviour.h"

namespace Game::Scripts::Behaviours {

class DummyPlayerCharacter : public Engine::Component {
 public:
  // A replay character has touched the ground (once per launch).
  static inline Engine::StaticEvent<> ReplayFinished{};

  // Where in its timeline the replay starts, 0..1 of the duration; set by the recorder.
  float clampedProgress = 0;

  // Authored.
  Engine::Handle<Engine::TimelinePlayer> director;  // driven by hand, in game time
  Engine::Handle<SkeletonBehaviour> skeleton;
  Engine::Handle<BipedalRagdollBehaviour> ragdoll;
  Engine::Handle<ToggleSkinnedMeshesByPartBehaviour> skinnedMeshToggler;
  Engine::Handle<HelmetAssigningController> helmetAssigningController;
  // Physics steps after the end of the path within which a bone must reach the ground. The path
  // runs on below the ground, so a replay that is still in the air then has been caught on
  // something; it ends as landed rather than keep the level waiting for ever.
  int landingGraceSteps = 150;
  // Named in the warning of a replay ended that way; set by the level.
  std::string levelName;

  // Hidden, wearing the player's helmet.
  void Initialize();
  // Shown at the start of the path with its timeline at the recorded start point.
  void Launch();
  void TurnOff();
  void Dispose();
  // Keeps copies.
  void SetReplayList(const std::vector<Engine::Vector3>& positions, const std::vector<Engine::Quaternion>& rotations);

  bool IsGrounded() const { return _grounded; }
  bool IsPlaying() const { return _playing; }
  int NextSample() const { return _vector3Index; }
  int SampleCount() const { return static_cast<int>(_positionList.size()); }

 protected:
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

 private:
  void OnBoneHit(Engine::Transform& bone, const Engine::ContactInfo& collision);
  void Unsubscribe();

  void Land();
  // Tells the drawing where the path came from, so the first frames before its first step move.
  void LeadTheDrawing();

  bool _grounded = false;
  int _stepsPastPath = 0;
  bool _playing = false;
  bool _registered = false;
  int _vector3Index = 0;
  std::vector<Engine::Vector3> _positionList;
  std::vector<Engine::Quaternion> _rotationList;
  Engine::ScopedSubscription _boneHit;
};

}  // namespace Game::Scripts::Behaviours
