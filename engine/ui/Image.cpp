/*
 * Builds an image's draw quad from its layout and settings; drawing and mask shapes share
 * MakeQuad, so both get the same geometry.
 */
#include "engine/ui/Image.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI {

UiQuad Image::MakeQuad(float groupAlpha) const {
  UiQuad q;
  q.quad = LaidOutQuadOf(Owner());
  q.color = FinalColor(groupAlpha);
  q.shape = shape;
  // Lengths authored in reference units become screen pixels along the element's x axis.
  const float refWidth = RectInfoOf(Owner()).size.x;
  // An element 200 units wide drawn 400 pixels wide gives 2, so a radius of 8 becomes 16 pixels.
  // Zero width gives 0 instead of a division by zero.
  const float pixelsPerUnit = refWidth != 0 ? q.quad.Size().x / std::abs(refWidth) : 0.0f;
  q.cornerRadius = std::max(0.0f, cornerRadius) * pixelsPerUnit;
  q.ringThickness = std::max(0.0f, ringThickness) * pixelsPerUnit;
  q.fillMethod = fillMethod;
  q.fillAmount = Clamp01(fillAmount);
  q.fillOrigin = fillOrigin;
  q.fillClockwise = fillClockwise;
  q.sprite = sprite;
  return q;
}

UiQuad Image::ShapeQuad(float groupAlpha) const { return MakeQuad(groupAlpha); }

void Image::AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const {
  UiQuad q = MakeQuad(state.alpha);
  if (q.color.a <= 0.0f) return;                                    // invisible: nothing to draw
  // The fill amount counts only with a fill method; with None, zero still draws the whole shape.
  if (q.fillMethod != FillMethod::None && q.fillAmount <= 0.0f) return;
  list.AddQuad(Owner(), state, std::move(q));
}

}  // namespace Engine::UI
