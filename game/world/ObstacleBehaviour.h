// One obstacle of the stack the falling character crashes through: it remembers where it stood
// so that the replays can put it back, and announces when it breaks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"

namespace Game::Scripts::Behaviours::Ketterfall {

class ObstacleBehaviour : public Engine::Component {
 public:
  // Raised each time the obstacle breaks (per instance).
  Engine::Event<> Broken;

  // Authored: the intact obstacle's collider; its height stacks the obstacles.
  Engine::Handle<Engine::BoxCollider> _boundingBox;

  Engine::BoxCollider* BoundingBox() const { return _boundingBox.Get(); }

  // Records the world pose the obstacle stands at.
  virtual void Initialize();
  // Back to the recorded world pose.
  virtual void Restore();
  virtual void Dispose() {}

  void OnBroken() { Broken.Raise(); }

 protected:
  Engine::Vector3 _position{0, 0, 0};
  Engine::Quaternion _rotation{1, 0, 0, 0};
};

}  // namespace Game::Scripts::Behaviours::Ketterfall
