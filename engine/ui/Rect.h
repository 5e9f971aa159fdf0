// Screen-space value types of the UI: an axis-aligned rectangle and a quad (a rectangle that may
// be rotated or scaled). Screen pixels, origin at the top left, y down, like the pointer.
#pragma once

#include <algorithm>
#include <array>

#include "engine/core/Math.h"

namespace Engine::UI {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect FromMinMax(Vector2 min, Vector2 max) { return Rect(min.x, min.y, max.x - min.x, max.y - min.y); }

  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 Size() const { return {width, height}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // Edges included, so a point on a shared edge hits both neighbours' tests; the top-most wins.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
  // The overlap; empty (zero size at the clamped corner) when the two do not meet.
  Rect Intersect(const Rect& o) const {
    const Vector2 lo(std::max(x, o.x), std::max(y, o.y));
    const Vector2 hi(std::max(lo.x, std::min(XMax(), o.XMax())), std::max(lo.y, std::min(YMax(), o.YMax())));
    return FromMinMax(lo, hi);
  }
  bool operator==(const Rect&) const = default;
};

// Four screen points of an element as drawn: top-left, top-right, bottom-right, bottom-left of
// the element's own rectangle (so after a rotation "top-left" is wherever that corner went).
struct Quad {
  std::array<Vector2, 4> corners{};

  Rect Bounds() const {
    Vector2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    return Rect::FromMinMax(lo, hi);
  }
  // Lengths of the element's own axes on screen.
  Vector2 Size() const { return {glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0])}; }
  Vector2 Center() const { return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f; }
  // Inside (edges included); a quad squashed to no area (scale 0) contains nothing.
  bool Contains(Vector2 p) const {
    const auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
    const float area = cross(corners[1] - corners[0], corners[2] - corners[0]) +
                       cross(corners[2] - corners[0], corners[3] - corners[0]);
    if (std::abs(area) < 1e-6f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
      const Vector2 a = corners[static_cast<size_t>(i)];
      const Vector2 b = corners[static_cast<size_t>((i + 1) % 4)];
      if (cross(b - a, p - a) * sign < -1e-4f) return false;
    }
    return true;
  }
  static Quad FromRect(const Rect& r) {
    return Quad{{Vector2(r.XMin(), r.YMin()), Vector2(r.XMax(), r.YMin()), Vector2(r.XMax(), r.YMax()),
                 Vector2(r.XMin(), r.YMax())}};
  }
};

}  // namespace Engine::UI
