#include "engine/ui/UiWalk.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI::Detail {

namespace {

bool CanvasesAboveEnabled(const SceneObject& object) {
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    for (const Canvas* c : t->Owner().GetComponents<Canvas>())
      if (!c->Enabled()) return false;
  return true;
}

class Walker {
 public:
  Walker(UiVisitor& visitor, int sortOrder) : _visitor(visitor), _sortOrder(sortOrder) {}

  void Walk(SceneObject& object, GroupState inherited, bool layerRoot) {
    if (!object.ActiveSelf()) return;
    if (!layerRoot)
      for (const Canvas* c : object.GetComponents<Canvas>())
        if (!c->Enabled() || c->overrideSorting) return;  // hidden, or drawn as its own layer
    const GroupState group = ApplyGroups(object, inherited);
    const WalkContext context{group, _masks, _sortOrder};

    std::vector<Graphic*> graphics;
    for (Graphic* g : object.GetComponents<Graphic>())
      if (g->IsActiveAndEnabled()) graphics.push_back(g);
    const Mask* mask = nullptr;
    for (const Mask* m : object.GetComponents<Mask>())
      if (m->IsActiveAndEnabled()) mask = m;

    // Mask: its shape first (outside itself), then everything on and below it clipped by it.
    Graphic* shape = nullptr;
    if (mask) {
      MaskFrame frame;
      frame.object = &object;
      frame.mask = mask;
      frame.shape = shape = graphics.empty() ? nullptr : graphics.front();
      frame.quad = shape ? shape->ShapeQuad(group.alpha).quad : LaidOutQuadOf(object);
      const Rect bounds = frame.quad.Bounds();
      frame.clip = _masks.empty() ? bounds : _masks.back().clip.Intersect(bounds);
      _visitor.BeginMask(frame, context);
      _masks.push_back(frame);
    }
    const WalkContext inner{group, _masks, _sortOrder};
    for (Graphic* g : graphics)
      if (g != shape) _visitor.VisitGraphic(*g, inner);
    // A copy: a visitor has no business re-parenting, but a stale list must not crash the walk.
    const std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) Walk(child->Owner(), group, false);
    if (mask) {
      const MaskFrame frame = _masks.back();
      _masks.pop_back();
      _visitor.EndMask(frame, WalkContext{group, _masks, _sortOrder});
    }
  }

 private:
  UiVisitor& _visitor;
  int _sortOrder;
  std::vector<MaskFrame> _masks;
};

}  // namespace

std::vector<SortLayer> SortedLayers(World& world) {
  std::vector<SortLayer> layers;
  for (Canvas* canvas : world.FindAll<Canvas>()) {
    if (!canvas->IsActiveAndEnabled() || !canvas->IsSortLayer()) continue;
    if (!CanvasesAboveEnabled(canvas->Owner())) continue;
    layers.push_back({canvas, canvas->sortOrder});
  }
  std::stable_sort(layers.begin(), layers.end(),
                   [](const SortLayer& a, const SortLayer& b) { return a.sortOrder < b.sortOrder; });
  return layers;
}

void WalkAll(World& world, UiVisitor& visitor) {
  for (const SortLayer& layer : SortedLayers(world)) {
    SceneObject& root = layer.canvas->Owner();
    // A nested layer still fades and blocks with the groups above it.
    const Transform* parent = root.GetTransform().Parent();
    const GroupState inherited = parent ? GroupStateOf(parent->Owner()) : GroupState{};
    Walker walker(visitor, layer.sortOrder);
    walker.Walk(root, inherited, true);
  }
}

}  // namespace Engine::UI::Detail
