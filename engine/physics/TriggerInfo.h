// What a trigger-enter callback receives. The trigger zone's object hears of the collider that
// entered; the entering collider's object hears of the zone.
#pragma once

#include <string>

#include "engine/core/Handle.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct TriggerInfo {
  Handle<Collider> collider;        // the receiving object's collider (the zone, or the entrant)
  Handle<Collider> otherCollider;
  Handle<SceneObject> otherObject;
  Handle<RigidBody> otherBody;      // empty for a collider without a body
  std::string otherTag;
  bool colliderIsTrigger = false;   // true on the zone's side
};

}  // namespace Engine
