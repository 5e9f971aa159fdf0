// How a drawn shape looks: a base colour, how glossy it is, light of its own, and an optional
// bottom-to-top colour gradient (sky-lit towers, tiered obstacles). Plain data content sets.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct Material {
  // Straight alpha; below 1 the shape is drawn see-through, after the solid ones.
  Color baseColor{0.8f, 0.8f, 0.8f, 1};
  // 0: matte (chalk, cardboard); 1: glossy (plastic, a helmet shell) with a small bright highlight.
  float shininess = 0.25f;
  // Added after lighting, so the shape shows in its own colour even in shadow (coins, signs).
  Color emissive{0, 0, 0, 1};
  // A vertical gradient: baseColor at the bottom of the shape, gradientTop at its top, along the
  // shape's long axis (local y for boxes, planes and spheres).
  bool gradient = false;
  Color gradientTop{1, 1, 1, 1};

  static Material Colored(Color color, float shininess = 0.25f) {
    Material m;
    m.baseColor = color;
    m.shininess = shininess;
    return m;
  }
  static Material Gradient(Color bottom, Color top, float shininess = 0.25f) {
    Material m = Colored(bottom, shininess);
    m.gradient = true;
    m.gradientTop = top;
    return m;
  }
  static Material Glowing(Color color, float glow = 0.6f) {
    Material m = Colored(color, 0.5f);
    m.emissive = Color(color.r * glow, color.g * glow, color.b * glow, 1);
    return m;
  }
  bool IsTransparent() const { return baseColor.a < 0.999f || (gradient && gradientTop.a < 0.999f); }
};

}  // namespace Engine
