// The procedural shapes and partial fills an Image (and the renderer) knows.
#pragma once

namespace Engine::UI {

enum class ImageShape {
  Rectangle,
  RoundedRectangle,  // corners of cornerRadius
  Circle,            // the ellipse inscribed in the rect (a circle when the rect is square)
  Ring,              // that ellipse's outline, ringThickness wide, drawn inwards
};

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Where the fill starts: Left or Right for Horizontal, Bottom or Top for Vertical; for Radial the
// direction (from the centre) at which the sweep begins.
enum class FillOrigin { Left, Right, Bottom, Top };

}  // namespace Engine::UI
