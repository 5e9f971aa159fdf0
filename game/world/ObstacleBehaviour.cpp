/*
 * Initialize saves the world pose that Restore writes back, so it must run first, with the
 * obstacle in place.
 */
#include "game/world/ObstacleBehaviour.h"

#include "engine/core/Transform.h"

namespace Game::Scripts::Behaviours::Ketterfall {

void ObstacleBehaviour::Initialize() {
  _position = GetTransform().Position();
  _rotation = GetTransform().Rotation();
}

void ObstacleBehaviour::Restore() { GetTransform().SetPositionAndRotation(_position, _rotation); }

}  // namespace Game::Scripts::Behaviours::Ketterfall
