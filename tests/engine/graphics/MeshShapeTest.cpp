// Placing shapes: the matrix maps the unit mesh onto the object's shape the way the physics sizes
// the same shape under the object's scale, and capsules get a mesh of their own size.
#include <gtest/gtest.h>

#include "engine/graphics/MeshShape.h"
#include "engine/graphics/MeshBuilder.h"

namespace Engine {
namespace {

Vector3 Apply(const glm::mat4& m, const Vector3& p) { return Vector3(m * glm::vec4(p, 1.0f)); }

// The world-space box around the placed mesh.
std::pair<Vector3, Vector3> PlacedBounds(const MeshPlacement& placement) {
  const Graphics::MeshData mesh = Graphics::BuildMesh(placement.key);
  Vector3 lo(1e9f), hi(-1e9f);
  for (const auto& v : mesh.vertices) {
    const Vector3 p = Apply(placement.model, v.position);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi};
}

void ExpectVec(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(PlaceShape, StretchesBoxesByTheirSizeAndTheObjectScale) {
  const ShapeDescription shape{MeshShape::Box, Vector3(2, 1, 4), MeshAxis::Y, Vector3(0, 0.5f, 0)};
  const auto [lo, hi] = PlacedBounds(PlaceShape(shape, Vector3(10, 0, 0), IdentityRotation(), Vector3(1, 2, 1)));
  // The centre offset is scaled with the object: 0.5 * 2 up.
  ExpectVec(lo, Vector3(9, 0, -2));
  ExpectVec(hi, Vector3(11, 2, 2));
}

TEST(PlaceShape, TurnsWithTheObject) {
  const ShapeDescription shape{MeshShape::Box, Vector3(4, 1, 1), MeshAxis::Y, Vector3(0)};
  const auto [lo, hi] = PlacedBounds(PlaceShape(shape, Vector3(0), AngleAxis(90, Vector3(0, 1, 0)), Vector3(1)));
  ExpectVec(hi - lo, Vector3(1, 1, 4));
}

TEST(PlaceShape, SizesSpheresLikeThePhysicsByTheLargestScaleAxis) {
  const ShapeDescription shape{MeshShape::Sphere, Vector3(1), MeshAxis::Y, Vector3(0)};
  const auto [lo, hi] = PlacedBounds(PlaceShape(shape, Vector3(0), IdentityRotation(), Vector3(1, 3, 2)));
  ExpectVec(hi - lo, Vector3(3, 3, 3), 2e-3f);
}

TEST(PlaceShape, GivesEachCapsuleSizeItsOwnMeshAlongItsAxis) {
  const ShapeDescription shape{MeshShape::Capsule, Vector3(0.5f, 2, 0.5f), MeshAxis::X, Vector3(0)};
  const MeshPlacement placed = PlaceShape(shape, Vector3(0), IdentityRotation(), Vector3(1));
  EXPECT_EQ(placed.key.shape, MeshShape::Capsule);
  EXPECT_EQ(placed.key.radiusMm, 250);
  EXPECT_EQ(placed.key.halfSegmentMm, 750);
  const auto [lo, hi] = PlacedBounds(placed);
  ExpectVec(hi - lo, Vector3(2, 0.5f, 0.5f), 2e-3f);
  // Shorter than its diameter: a ball.
  const MeshPlacement ball = PlaceShape({MeshShape::Capsule, Vector3(1, 0.5f, 1), MeshAxis::Y, Vector3(0)}, Vector3(0),
                                        IdentityRotation(), Vector3(1));
  EXPECT_EQ(ball.key.halfSegmentMm, 0);
  // A scaled object: radius by the larger cross axis, length by its own axis.
  const MeshPlacement scaled = PlaceShape(shape, Vector3(0), IdentityRotation(), Vector3(2, 1, 3));
  EXPECT_EQ(scaled.key.radiusMm, 750);
  EXPECT_EQ(scaled.key.halfSegmentMm, 1250);
}

TEST(PlaceShape, StandsCylindersAlongTheirAxisAndLaysPlanesFlat) {
  const auto [clo, chi] = PlacedBounds(
      PlaceShape({MeshShape::Cylinder, Vector3(1, 3, 1), MeshAxis::Z, Vector3(0)}, Vector3(0), IdentityRotation(), Vector3(1)));
  ExpectVec(chi - clo, Vector3(1, 1, 3));
  const auto [plo, phi] = PlacedBounds(
      PlaceShape({MeshShape::Plane, Vector3(10, 5, 20), MeshAxis::Y, Vector3(0)}, Vector3(0, 1, 0), IdentityRotation(), Vector3(1)));
  ExpectVec(plo, Vector3(-5, 1, -10));
  ExpectVec(phi, Vector3(5, 1, 10));
}

}  // namespace
}  // namespace Engine
