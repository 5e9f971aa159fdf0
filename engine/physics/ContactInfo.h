// What a contact-begin callback receives: the two colliders of the new touching pair seen from
// the receiving side, the other collider's object, tag and body, and where they touch.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // on the other collider's surface, world space
  Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;     // negative while the two overlap
};

struct ContactInfo {
  static constexpr int MAX_POINTS = 4;

  Handle<Collider> collider;        // the receiving object's collider
  Handle<Collider> otherCollider;
  Handle<SceneObject> otherObject;  // the object the other collider sits on
  Handle<RigidBody> otherBody;      // empty for a collider without a body
  std::string otherTag;             // the other object's tag when the contact was found
  // True when the contact was found by sweeping a kinematic body along its move (it may have
  // passed through the other collider within the step and touch nothing now).
  bool swept = false;
  std::array<ContactPoint, MAX_POINTS> points{};
  int pointCount = 0;

  std::span<const ContactPoint> Points() const {
    return std::span<const ContactPoint>(points.data(), static_cast<std::size_t>(pointCount));
  }
};

}  // namespace Engine
