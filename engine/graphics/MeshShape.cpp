/*
 * Turns a shape description and an object's pose into a mesh key and a model matrix. Box, plane,
 * sphere and cylinder are unit meshes, so their size goes into the matrix; a capsule's size goes
 * into its key, since stretching would distort the caps. Points are sized first, then turned onto
 * the axis, offset, rotated and moved.
 */
#include "engine/graphics/MeshShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

namespace {

// Turns the unit meshes' long axis (y) onto `axis`.
glm::mat4 AxisTurn(MeshAxis axis) {
  switch (axis) {
    // -90 degrees about z carries +y to +x; +90 about x, below, carries +y to +z.
    case MeshAxis::X: return glm::rotate(glm::mat4(1.0f), -PI * 0.5f, glm::vec3(0, 0, 1));
    case MeshAxis::Z: return glm::rotate(glm::mat4(1.0f), PI * 0.5f, glm::vec3(1, 0, 0));
    case MeshAxis::Y: break;
  }
  return glm::mat4(1.0f);
}

// Rounds to the nearest whole number: 0.25 m and 0.2504 m both give 250, hence equal key values.
std::int32_t Millimetres(float metres) { return static_cast<std::int32_t>(std::lround(metres * 1000.0f)); }

}  // namespace

MeshPlacement PlaceShape(const ShapeDescription& shape, const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  MeshPlacement out;
  out.key.shape = shape.shape;
  const Vector3 absScale = glm::abs(scale);
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  // Where the shape's centre lands: the local offset goes through the object's scale too.
  const glm::mat4 centred = glm::translate(pose, shape.center * scale);
  switch (shape.shape) {
    case MeshShape::Box:
      out.model = centred * glm::scale(glm::mat4(1.0f), glm::abs(shape.size) * absScale);
      break;
    // The plane has no thickness, so size.y is ignored; a y scale of 0 would make the matrix
    // singular.
    case MeshShape::Plane:
      out.model = centred * glm::scale(glm::mat4(1.0f), Vector3(std::fabs(shape.size.x) * absScale.x, 1.0f,
                                                                std::fabs(shape.size.z) * absScale.z));
      break;
    case MeshShape::Sphere: {
      // The largest scale wins so the sphere stays round: diameter 1 under scale (1, 2, 1) gives
      // 2.
      const float d = std::fabs(shape.size.x) * std::max({absScale.x, absScale.y, absScale.z});
      out.model = centred * glm::scale(glm::mat4(1.0f), Vector3(d));
      break;
    }
    case MeshShape::Cylinder: {
      const int a = static_cast<int>(shape.axis);
      const float along = std::fabs(shape.size.y) * absScale[a];
      // The wrap picks the two other axes: a = 2 gives 0 and 1.
      const float across = std::fabs(shape.size.x) * std::max(absScale[(a + 1) % 3], absScale[(a + 2) % 3]);
      out.model = centred * AxisTurn(shape.axis) * glm::scale(glm::mat4(1.0f), Vector3(across, along, across));
      break;
    }
    case MeshShape::Capsule: {
      const int a = static_cast<int>(shape.axis);
      const float radius =
          std::max(std::fabs(shape.size.x) * 0.5f * std::max(absScale[(a + 1) % 3], absScale[(a + 2) % 3]), 1e-3f);
      // Length 2 and diameter 1 at unit scale give radius 0.5 and half segment 0.5. A length below
      // the diameter clamps to 0, leaving a sphere.
      const float halfSegment = std::max(0.0f, std::fabs(shape.size.y) * absScale[a] * 0.5f - radius);
      out.key.radiusMm = std::max<std::int32_t>(1, Millimetres(radius));
      out.key.halfSegmentMm = Millimetres(halfSegment);
      out.model = centred * AxisTurn(shape.axis);
      break;
    }
  }
  return out;
}

}  // namespace Engine
