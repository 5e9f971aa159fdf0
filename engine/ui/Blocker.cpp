/*
 * Derives one quad from the current screen size on each call and shares it between hit testing and
 * drawing, so both follow a resize.
 */
#include "engine/ui/Blocker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::UI {

Quad Blocker::FullScreenQuad() const {
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  return Quad::FromRect(Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

bool Blocker::HitTest(Vector2 screenPoint) const { return FullScreenQuad().Contains(screenPoint); }

UiQuad Blocker::ShapeQuad(float groupAlpha) const {
  UiQuad q;
  q.quad = FullScreenQuad();
  q.color = FinalColor(groupAlpha);
  return q;
}

void Blocker::AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const {
  UiQuad q = ShapeQuad(state.alpha);
  // Skips only the drawing: HitTest ignores colour, so a blocker at alpha 0, the default, still
  // contains the pointer.
  if (q.color.a <= 0.0f) return;
  list.AddQuad(Owner(), state, std::move(q));
}

}  // namespace Engine::UI
