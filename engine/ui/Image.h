// A coloured area: a sprite, or a shape drawn procedurally (rectangle, rounded rectangle, circle,
// ring), optionally filled only in part (progress bars, radial timers).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageShape.h"

namespace Engine::UI {

class Image : public Graphic {
 public:
  // Sprite id or path, resolved by the renderer; empty draws the plain shape in `color`.
  std::string sprite;
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0.0f;   // reference units
  float ringThickness = 8.0f;  // reference units
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;     // 0..1, read clamped
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;   // Radial only

  // The draw data of this image in its current layout.
  UiQuad MakeQuad(float groupAlpha) const;
  UiQuad ShapeQuad(float groupAlpha) const override;
  void AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const override;
};

}  // namespace Engine::UI
