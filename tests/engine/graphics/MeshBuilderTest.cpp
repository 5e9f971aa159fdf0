// The shape meshes: closed, wound outwards, normals of unit length pointing out, spanning the unit
// sizes (capsules their real ones), with the gradient coordinate running bottom to top.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/graphics/MeshBuilder.h"

namespace Engine::Graphics {
namespace {

// One shape with the box it must fill. The name serves both in failure messages and, with its
// spaces replaced, as the test's name.
struct MeshCase {
  std::string name;
  // A function instead of a finished mesh, so the mesh is built inside the test and not while the
  // tests are being registered.
  std::function<MeshData()> build;
  Vector3 min, max;
  // Turns on the volume check, which has a meaning only for a surface without holes.
  bool closed;
};

class ShapeMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ShapeMesh, IsWoundOutwardsWithUnitNormalsAndSpansItsSize) {
  const MeshCase& c = GetParam();
  const MeshData m = c.build();
  ASSERT_GT(m.TriangleCount(), 0u);
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Starts inverted and far outside any shape here, so the first vertex replaces both corners.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GE(v.gradient, -1e-5f);
    EXPECT_LE(v.gradient, 1.0f + 1e-5f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
    EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
  }
  double signedVolume = 0;
  int degenerate = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    // The checked at() turns an index past the vertices into an exception, and so into a failed
    // test.
    const MeshVertex& a = m.vertices.at(m.indices[i]);
    const MeshVertex& b = m.vertices.at(m.indices[i + 1]);
    const MeshVertex& d = m.vertices.at(m.indices[i + 2]);
    // Points to the side from which the corners run counter-clockwise; its length is twice the
    // triangle's area.
    const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
    // A triangle without area has no facing to compare with the normals.
    if (glm::length(face) < 1e-9f) {
      ++degenerate;  // the poles of round shapes
      continue;
    }
    // The winding agrees with the normals the lighting uses.
    EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of this
    // triple product. Over a closed mesh the sum is the enclosed volume: 1 for the unit box, and
    // -1 if all its triangles were turned round.
    signedVolume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0;
  }
  // Keeps the skipped triangles under a quarter, so the winding check above cannot pass by
  // skipping most of the mesh.
  EXPECT_LT(degenerate, static_cast<int>(m.TriangleCount() / 4));
  if (c.closed) {
    EXPECT_GT(signedVolume, 0.0) << c.name << " is turned inside out";
  }
  // Bottom to top.
  for (const MeshVertex& v : m.vertices) {
    // The vertex's height as a fraction of the shape's: y = 0 in the capsule from -0.85 to 0.85
    // gives 0.5.
    const float t = (v.position.y - c.min.y) / (c.max.y - c.min.y);
    if (c.max.y > c.min.y) {
      EXPECT_NEAR(v.gradient, t, 1e-4f) << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, ShapeMesh,
    ::testing::Values(MeshCase{"box", [] { return BuildBox(); }, Vector3(-0.5f), Vector3(0.5f), true},
                      MeshCase{"sphere", [] { return BuildSphere(); }, Vector3(-0.5f), Vector3(0.5f), true},
                      MeshCase{"cylinder", [] { return BuildCylinder(); }, Vector3(-0.5f), Vector3(0.5f), true},
                      MeshCase{"capsule", [] { return BuildCapsule(0.25f, 0.6f); }, Vector3(-0.25f, -0.85f, -0.25f),
                               Vector3(0.25f, 0.85f, 0.25f), true},
                      MeshCase{"short capsule", [] { return BuildCapsule(0.5f, 0.0f); }, Vector3(-0.5f), Vector3(0.5f), true}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "short capsule"
      // becomes "short_capsule".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(PlaneMesh, LiesFlatFacingUpAndSpansAUnitSquare) {
  const MeshData m = BuildPlane();
  for (const MeshVertex& v : m.vertices) {
    EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_EQ(v.normal, Vector3(0, 1, 0));
    EXPECT_LE(std::abs(v.position.x), 0.5f);
    EXPECT_LE(std::abs(v.position.z), 0.5f);
  }
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
    // A positive y means the corners run counter-clockwise seen from above, in agreement with the
    // upward normals.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

TEST(MeshKeys, NameTheMeshTheyAreBuiltFrom) {
  // Keys hold whole millimetres: radius 300 and half segment 450 put the top at 0.3 + 0.45 = 0.75.
  const MeshData capsule = BuildMesh({MeshShape::Capsule, 300, 450});
  float top = -1e9f;
  for (const MeshVertex& v : capsule.vertices) top = std::max(top, v.position.y);
  EXPECT_NEAR(top, 0.75f, 1e-4f);
  EXPECT_EQ(BuildMesh({MeshShape::Box}).vertices.size(), BuildBox().vertices.size());
}

}  // namespace
}  // namespace Engine::Graphics
