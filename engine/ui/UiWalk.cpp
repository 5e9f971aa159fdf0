#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <deque>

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
    // One pass over the object's components (in their order) sorts out what the walk needs.
    std::vector<Graphic*>& graphics = GraphicsAt(_level);
    graphics.clear();
    const Mask* mask = nullptr;
    for (const auto& component : object.Components()) {
      Component* c = component.get();
      if (c->IsDestroyed()) continue;
      if (const Canvas* canvas = Engine::Detail::ComponentAs<Canvas>(c)) {
        if (!layerRoot && (!canvas->Enabled() || canvas->overrideSorting)) return;  // hidden, or its own layer
      } else if (const Mask* m = Engine::Detail::ComponentAs<Mask>(c)) {
        if (m->IsActiveAndEnabled()) mask = m;
      } else if (auto* g = Engine::Detail::ComponentAs<Graphic>(c)) {
        if (g->IsActiveAndEnabled()) graphics.push_back(g);
      }
    }
    const GroupState group = ApplyGroups(object, inherited);
    const WalkContext context{group, _masks, _sortOrder};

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
    ++_level;
    for (Transform* child : children) Walk(child->Owner(), group, false);
    --_level;
    if (mask) {
      const MaskFrame frame = _masks.back();
      _masks.pop_back();
      _visitor.EndMask(frame, WalkContext{group, _masks, _sortOrder});
    }
  }

 private:
  // A list per depth of the hierarchy, reused from object to object (a deque: growing it keeps
  // the lists of the levels above where they are).
  std::vector<Graphic*>& GraphicsAt(std::size_t level) {
    if (_graphics.size() <= level) _graphics.resize(level + 1);
    return _graphics[level];
  }

  UiVisitor& _visitor;
  int _sortOrder;
  std::vector<MaskFrame> _masks;
  std::deque<std::vector<Graphic*>> _graphics;
  std::size_t _level = 0;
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
