// An axis-aligned box in world space: what a collider covers, for placing and stacking things
// without asking the simulation.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size along each axis

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    return b;
  }

  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }

  bool Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    const Vector3 d = glm::abs(center - o.center);
    const Vector3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  void Encapsulate(const Bounds& o) { *this = FromMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max())); }
};

}  // namespace Engine
