// Colours over a 0..1 span (a particle's life): keys interpolated linearly, held beyond the
// first and last ones. No keys read as opaque white.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct ColorKey {
  float time = 0;  // 0..1
  Color color;
};

class ColorGradient {
 public:
  ColorGradient() = default;
  ColorGradient(Color start, Color end) : keys{{0, start}, {1, end}} {}

  std::vector<ColorKey> keys;  // sorted by time

  Color Evaluate(float t) const;
};

}  // namespace Engine
