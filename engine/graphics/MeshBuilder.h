// Triangle meshes for the shapes, built on the CPU (the renderer uploads them once and keeps
// them).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/MeshShape.h"

namespace Engine::Graphics {

// Unit meshes are centred on the origin with their long axis along y: the box and the cylinder
// span -0.5..0.5, the sphere has diameter 1, the plane lies in xz facing +y. A capsule is built
// at its real radius and length (its caps must stay round).
//
// Triangles wind so that (b - a) x (c - a) points out of the shape. Each vertex carries a
// gradient coordinate: 0 at the bottom of the shape, 1 at its top.
struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float gradient = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::size_t TriangleCount() const { return indices.size() / 3; }
};

MeshData BuildBox();
MeshData BuildPlane();
MeshData BuildSphere(int slices = 28, int stacks = 16);
MeshData BuildCylinder(int slices = 28);
MeshData BuildCapsule(float radius, float halfSegment, int slices = 24, int capStacks = 8);
// The mesh a key names.
MeshData BuildMesh(const MeshKey& key);

}  // namespace Engine::Graphics
