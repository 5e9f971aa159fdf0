// Finds the UI raycast targets under a screen point, top-most first: higher canvas sort order
// first, then later in the draw order (later siblings over earlier ones, children over parents).
// A target counts when its graphic is active and enabled with raycastTarget set, every
// CanvasGroup above lets raycasts through, the point lies on its drawn quad (so a target scaled
// to nothing is missed) and inside every Mask above it (outside the innermost one for a
// CutoutMaskImage). Transparent targets count: an invisible blocker still blocks.
//
// The hits at the last few points asked about are kept while nothing they depend on changed (the
// scene's shape, a move or a rect's size of a shown target or of what holds it, the screen,
// raycastTarget, a group's blocksRaycasts, a canvas's sort order), so an idle or held pointer
// costs no walk of the UI, even while pop-ups that let presses through move every frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class UiRaycaster {
 public:
  // Lays the canvases out first.
  static std::vector<RaycastResult> RaycastAll(World& world, Vector2 screenPoint);
  // The top-most hit, or an invalid result.
  static RaycastResult Raycast(World& world, Vector2 screenPoint);
  // Without the layout pass, for callers that just ran it.
  static std::vector<RaycastResult> RaycastLaidOut(World& world, Vector2 screenPoint);
  // Walks of the UI so far: the hit cache's misses.
  static unsigned long long Walks();
};

}  // namespace Engine::UI
