// Evaluating colour gradients.
#include "engine/particles/ColorGradient.h"

namespace Engine {

Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Sorted keys put t past the previous key here; between keys at 0 and 0.5, t = 0.25 gives f
      // = 0.5.
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return Color::Lerp(keys[i - 1].color, keys[i].color, f);
    }
  }
  return keys.back().color;
}

}  // namespace Engine
