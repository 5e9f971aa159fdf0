// An obstacle that shatters: at a character's hit it swaps its intact model for loose pieces and
// blows them apart with randomised impulses from below the hit; Restore puts it back together
// for the replays.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/world/ObstacleBehaviour.h"

namespace Game::Scripts::Behaviours::Ketterfall {

class BreakableObstacleBehaviour : public ObstacleBehaviour {
 public:
  // Authored.
  Engine::Handle<Engine::RigidBody> body;                   // kinematic while intact
  Engine::Handle<Engine::SceneObject> unbrokenObstacle;     // the intact model
  Engine::Handle<Engine::SceneObject> brokenObstacle;       // the pieces' container, hidden while intact
  std::vector<Engine::Handle<Engine::RigidBody>> brokenPieces;
  float force = 1.0f;   // lower bound of each piece's impulse; the upper is five times it
  float radius = 5.0f;  // reach of the blast
  // A burst of splinters, shards or dust at the first break after each restore.
  Engine::Handle<Engine::ParticleSystem> debris;
  int debrisCount = 0;

  void Initialize() override;
  void Restore() override;
  // Destroys the pieces too: once detached they no longer go with the obstacle.
  void Dispose() override;

  // The blast comes from one unit below `groundPoint`, scattered along its forward and right
  // axes; every call breaks again (two hits in one step blow the pieces twice).
  void Break(const Engine::Transform& groundPoint);

 private:
  bool _burst = false;  // the debris of this break has flown
  std::vector<Engine::Vector3> _originalPositions;
  std::vector<Engine::Quaternion> _originalRotations;
  Engine::Vector3 _originalPosition{0, 0, 0};
  Engine::Quaternion _originalRotation{1, 0, 0, 0};
};

}  // namespace Game::Scripts::Behaviours::Ketterfall
