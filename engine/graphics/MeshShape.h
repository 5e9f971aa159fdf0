// The shapes the renderer can draw and where one lands in the world: a shape description as
// content authors it, and its placement (which cached mesh, and the matrix that puts it there).
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

namespace Engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };
enum class MeshAxis { X = 0, Y = 1, Z = 2 };

// A shape in its object's local space.
//   Box       edge lengths size.x, size.y, size.z
//   Sphere    diameter size.x
//   Capsule   diameter size.x, whole length size.y (caps included), along `axis`
//   Cylinder  diameter size.x, length size.y, along `axis`
//   Plane     size.x by size.z, facing local +y (seen from both sides)
struct ShapeDescription {
  MeshShape shape = MeshShape::Box;
  Vector3 size{1, 1, 1};
  MeshAxis axis = MeshAxis::Y;
  Vector3 center{0, 0, 0};
};

// Which mesh to draw. Every shape but the capsule is one unit mesh stretched by its matrix; a
// capsule keeps round caps, so each radius and length (to the millimetre) is a mesh of its own.
struct MeshKey {
  MeshShape shape = MeshShape::Box;
  std::int32_t radiusMm = 0;       // capsules only
  std::int32_t halfSegmentMm = 0;  // capsules only: half the distance between the cap centres
  bool operator==(const MeshKey&) const = default;
  bool operator<(const MeshKey& o) const {
    if (shape != o.shape) return shape < o.shape;
    if (radiusMm != o.radiusMm) return radiusMm < o.radiusMm;
    return halfSegmentMm < o.halfSegmentMm;
  }
};

struct MeshPlacement {
  MeshKey key;
  glm::mat4 model{1.0f};
};

// Places a shape for an object at `position`, `rotation` with absolute scale `scale`, sized the
// way the physics sizes its colliders: a sphere's radius grows with the largest scale axis, a
// capsule's radius with the larger of its two cross axes.
MeshPlacement PlaceShape(const ShapeDescription& shape, const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale);

}  // namespace Engine
