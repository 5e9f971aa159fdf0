#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"

namespace Engine::UI {

namespace {

class RaycastVisitor final : public Detail::UiVisitor {
 public:
  explicit RaycastVisitor(Vector2 point) : _point(point) {}

  void BeginMask(const Detail::MaskFrame& frame, const Detail::WalkContext& context) override {
    if (frame.shape) VisitGraphic(*frame.shape, context);
  }

  void VisitGraphic(Graphic& graphic, const Detail::WalkContext& context) override {
    const int depth = _depth++;
    if (!graphic.raycastTarget || !context.group.blocksRaycasts) return;
    if (!InsideMasks(graphic, context)) return;
    if (!graphic.HitTest(_point)) return;
    RaycastResult hit;
    hit.object = Handle<SceneObject>(&graphic.Owner());
    hit.graphic = Handle<Graphic>(&graphic);
    hit.sortOrder = context.sortOrder;
    hit.depth = depth;
    hit.screenPosition = _point;
    hits.push_back(hit);
  }

  std::vector<RaycastResult> hits;  // in draw order

 private:
  bool InsideMasks(const Graphic& graphic, const Detail::WalkContext& context) const {
    const auto& masks = context.masks;
    for (size_t i = 0; i < masks.size(); ++i) {
      const bool inside = masks[i].quad.Contains(_point);
      const bool innermostCutout = graphic.IsCutout() && i + 1 == masks.size();
      if (inside == innermostCutout) return false;
    }
    return true;
  }

  Vector2 _point;
  int _depth = 0;
};

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastLaidOut(World& world, Vector2 screenPoint) {
  RaycastVisitor visitor(screenPoint);
  Detail::WalkAll(world, visitor);
  std::reverse(visitor.hits.begin(), visitor.hits.end());
  return std::move(visitor.hits);
}

std::vector<RaycastResult> UiRaycaster::RaycastAll(World& world, Vector2 screenPoint) {
  Canvas::ForceUpdateCanvases(world);
  return RaycastLaidOut(world, screenPoint);
}

RaycastResult UiRaycaster::Raycast(World& world, Vector2 screenPoint) {
  auto hits = RaycastAll(world, screenPoint);
  return hits.empty() ? RaycastResult{} : hits.front();
}

}  // namespace Engine::UI
