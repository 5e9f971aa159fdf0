/*
 * Gives graphics their default colour, quad and hit test, taken from the owner's rect.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI {

Color Graphic::FinalColor(float groupAlpha) const {
  return Color(color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a * groupAlpha);
}

Quad Graphic::ScreenQuad() const { return ScreenQuadOf(Owner()); }

// Reads the existing layout instead of refreshing it as ScreenQuad does, so the canvas must be
// laid out beforehand.
bool Graphic::HitTest(Vector2 screenPoint) const { return LaidOutQuadOf(Owner()).Contains(screenPoint); }

UiQuad Graphic::ShapeQuad(float groupAlpha) const {
  UiQuad quad;
  quad.quad = LaidOutQuadOf(Owner());
  quad.color = FinalColor(groupAlpha);
  return quad;
}

}  // namespace Engine::UI
