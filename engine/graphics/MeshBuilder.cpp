#include "engine/graphics/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Engine::Graphics {

namespace {

void Triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Two triangles over a quad whose corners run so that (b - a) x (d - a) points outwards.
void QuadFaces(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Triangle(m, a, b, c);
  Triangle(m, a, c, d);
}

std::uint32_t Add(MeshData& m, const Vector3& p, const Vector3& n, float gradient) {
  m.vertices.push_back({p, n, gradient});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A ring of vertices round the y axis; the triangles between two rings face outwards.
void RingStrip(MeshData& m, std::uint32_t lower, std::uint32_t upper, int slices) {
  for (int i = 0; i < slices; ++i) {
    const auto a = lower + static_cast<std::uint32_t>(i), b = lower + static_cast<std::uint32_t>(i + 1);
    const auto c = upper + static_cast<std::uint32_t>(i + 1), d = upper + static_cast<std::uint32_t>(i);
    // Going round with the angle from +x towards +z, (b - a) x (d - a) points outwards.
    QuadFaces(m, a, d, c, b);
  }
}

}  // namespace

MeshData BuildBox() {
  MeshData m;
  struct Face {
    Vector3 n, u, v;  // u x v == n
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Face& f : faces) {
    const Vector3 c = f.n * 0.5f;
    const Vector3 corners[4] = {c - f.u * 0.5f - f.v * 0.5f, c + f.u * 0.5f - f.v * 0.5f,
                                c + f.u * 0.5f + f.v * 0.5f, c - f.u * 0.5f + f.v * 0.5f};
    std::uint32_t idx[4];
    for (int i = 0; i < 4; ++i) idx[i] = Add(m, corners[i], f.n, corners[i].y + 0.5f);
    QuadFaces(m, idx[0], idx[1], idx[2], idx[3]);
  }
  return m;
}

MeshData BuildPlane() {
  MeshData m;
  // Split into a grid so per-vertex fog and lighting stay smooth on a large ground.
  constexpr int CELLS = 8;
  for (int z = 0; z <= CELLS; ++z)
    for (int x = 0; x <= CELLS; ++x)
      Add(m, Vector3(static_cast<float>(x) / CELLS - 0.5f, 0, static_cast<float>(z) / CELLS - 0.5f), Vector3(0, 1, 0),
          static_cast<float>(z) / CELLS);
  for (int z = 0; z < CELLS; ++z)
    for (int x = 0; x < CELLS; ++x) {
      const auto a = static_cast<std::uint32_t>(z * (CELLS + 1) + x);
      const auto b = a + 1, d = a + static_cast<std::uint32_t>(CELLS + 1), c = d + 1;
      // (d - a) x (b - a) = +z x +x = +y.
      QuadFaces(m, a, d, c, b);
    }
  return m;
}

MeshData BuildSphere(int slices, int stacks) {
  MeshData m;
  slices = std::max(slices, 3);
  stacks = std::max(stacks, 2);
  for (int s = 0; s <= stacks; ++s) {
    const float phi = PI * static_cast<float>(s) / static_cast<float>(stacks) - PI * 0.5f;  // -90..90
    for (int i = 0; i <= slices; ++i) {
      const float theta = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
      const Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
      Add(m, n * 0.5f, n, n.y * 0.5f + 0.5f);
    }
  }
  for (int s = 0; s < stacks; ++s)
    RingStrip(m, static_cast<std::uint32_t>(s * (slices + 1)), static_cast<std::uint32_t>((s + 1) * (slices + 1)), slices);
  return m;
}

MeshData BuildCylinder(int slices) {
  MeshData m;
  slices = std::max(slices, 3);
  const auto sideLower = static_cast<std::uint32_t>(m.vertices.size());
  for (int ring = 0; ring < 2; ++ring) {
    const float y = ring == 0 ? -0.5f : 0.5f;
    for (int i = 0; i <= slices; ++i) {
      const float theta = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
      const Vector3 n(std::cos(theta), 0, std::sin(theta));
      Add(m, Vector3(n.x * 0.5f, y, n.z * 0.5f), n, y + 0.5f);
    }
  }
  RingStrip(m, sideLower, sideLower + static_cast<std::uint32_t>(slices + 1), slices);
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -0.5f : 0.5f;
    const Vector3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
    const std::uint32_t centre = Add(m, Vector3(0, y, 0), n, y + 0.5f);
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i <= slices; ++i) {
      const float theta = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
      Add(m, Vector3(std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f), n, y + 0.5f);
    }
    for (int i = 0; i < slices; ++i) {
      const auto a = first + static_cast<std::uint32_t>(i), b = a + 1;
      // The angle grows from +x towards +z, so (a - centre) x (b - centre) points down.
      if (cap == 0) Triangle(m, centre, a, b);
      else Triangle(m, centre, b, a);
    }
  }
  return m;
}

MeshData BuildCapsule(float radius, float halfSegment, int slices, int capStacks) {
  MeshData m;
  slices = std::max(slices, 3);
  capStacks = std::max(capStacks, 1);
  radius = std::max(radius, 1e-4f);
  halfSegment = std::max(halfSegment, 0.0f);
  const float total = 2.0f * (halfSegment + radius);
  // Rings from the bottom pole to the top pole: the lower cap, then the upper cap (the cylinder
  // between them is the strip joining the two equators).
  int rings = 0;
  for (int cap = 0; cap < 2; ++cap) {
    const float centreY = cap == 0 ? -halfSegment : halfSegment;
    for (int s = 0; s <= capStacks; ++s) {
      const float phi = cap == 0 ? -PI * 0.5f + PI * 0.5f * static_cast<float>(s) / static_cast<float>(capStacks)
                                 : PI * 0.5f * static_cast<float>(s) / static_cast<float>(capStacks);
      for (int i = 0; i <= slices; ++i) {
        const float theta = 2.0f * PI * static_cast<float>(i) / static_cast<float>(slices);
        const Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
        const Vector3 p = n * radius + Vector3(0, centreY, 0);
        Add(m, p, n, (p.y + total * 0.5f) / total);
      }
      ++rings;
    }
  }
  for (int r = 0; r + 1 < rings; ++r)
    RingStrip(m, static_cast<std::uint32_t>(r * (slices + 1)), static_cast<std::uint32_t>((r + 1) * (slices + 1)), slices);
  return m;
}

MeshData BuildMesh(const MeshKey& key) {
  switch (key.shape) {
    case MeshShape::Box: return BuildBox();
    case MeshShape::Plane: return BuildPlane();
    case MeshShape::Sphere: return BuildSphere();
    case MeshShape::Cylinder: return BuildCylinder();
    case MeshShape::Capsule:
      return BuildCapsule(static_cast<float>(key.radiusMm) / 1000.0f, static_cast<float>(key.halfSegmentMm) / 1000.0f);
  }
  return BuildBox();
}

}  // namespace Engine::Graphics
