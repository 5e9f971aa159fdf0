// The one traversal of the UI that drawing and pointer hits share, so both agree on what lies on
// top: canvas layers by sort order (ties by creation order), then depth first in hierarchy order
// (a parent before its children, earlier siblings before later ones). Inactive objects, disabled
// canvases and the subtrees of nested canvases with their own sort order (walked as their own
// layer) are skipped. Internal to the UI layer.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace Engine {
class World;
}

namespace Engine::UI {
class Canvas;
class Graphic;
class Mask;
}  // namespace Engine::UI

namespace Engine::UI::Detail {

struct MaskFrame {
  SceneObject* object = nullptr;
  const Mask* mask = nullptr;
  Graphic* shape = nullptr;  // the graphic giving the mask its shape; null: the object's rect
  Quad quad;                 // the shape's screen quad
  Rect clip;                 // the intersection of this mask's bounds and every mask's above
};

struct WalkContext {
  GroupState group;
  const std::vector<MaskFrame>& masks;  // enclosing masks, outermost first
  int sortOrder = 0;
};

class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  // `context.masks` excludes the mask being begun or ended.
  virtual void BeginMask(const MaskFrame& frame, const WalkContext& context) {}
  virtual void EndMask(const MaskFrame& frame, const WalkContext& context) {}
  virtual void VisitGraphic(Graphic& graphic, const WalkContext& context) {}
};

struct SortLayer {
  Canvas* canvas = nullptr;
  int sortOrder = 0;
};

// Drawable layers, bottom first.
std::vector<SortLayer> SortedLayers(World& world);
// Every layer, bottom first. Expects the canvases laid out (Canvas::ForceUpdateCanvases).
void WalkAll(World& world, UiVisitor& visitor);

}  // namespace Engine::UI::Detail
