#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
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

// Everything a hit depends on besides the point and the moves: the scene's shape, the screen, and
// the few plain fields that decide what counts as a target. They also decide which transforms'
// moves and rect sizes matter.
struct HitInputs {
  unsigned long long structure = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<int> fields;

  bool operator==(const HitInputs&) const = default;
};

HitInputs HitInputsOf(World& world, std::size_t expectedFields) {
  HitInputs in;
  in.fields.reserve(expectedFields);
  in.structure = world.StructureVersion();
  in.screenWidth = world.ScreenData().width;
  in.screenHeight = world.ScreenData().height;
  world.ForEach<Graphic>([&](const Graphic& g) { in.fields.push_back(g.raycastTarget ? 1 : 0); });
  world.ForEach<CanvasGroup>([&](const CanvasGroup& g) {
    in.fields.push_back((g.blocksRaycasts ? 1 : 0) | (g.ignoreParentGroups ? 2 : 0));
  });
  world.ForEach<Canvas>([&](const Canvas& c) {
    in.fields.push_back(c.sortOrder);
    in.fields.push_back(c.overrideSorting ? 1 : 0);
  });
  return in;
}

// The last few points asked about (the pointer, autoplay's play point, a control being tapped)
// with what lay under them; a point asked again while nothing it depends on changed is answered
// without walking the UI.
struct CachedHits {
  Vector2 point{0, 0};
  std::vector<RaycastResult> hits;
};
struct HitCache {
  bool valid = false;
  HitInputs inputs;
  unsigned long long moves = 0;  // the world's WatchedMoves the points were found at
  std::vector<CachedHits> points;
};
constexpr std::size_t CACHED_POINTS = 4;
StaticField<HitCache> g_hitCache;
StaticField<unsigned long long> g_walks;

// Watches what a hit can depend on: every target its groups let be hit, and everything holding it
// (a parent's move or a mask's moves the target, a canvas's moves all it holds). Moves of the rest
// (pop-ups on a screen that lets presses through, labels that are no targets) leave the cached
// hits standing.
void WatchWhatHitsDependOn(World& world) {
  world.RenewWatches();
  world.ForEach<Graphic>([](Graphic& graphic) {
    if (!graphic.raycastTarget || !GroupStateOf(graphic.Owner()).blocksRaycasts) return;
    for (Transform* t = &graphic.GetTransform(); t && !t->IsWatched(); t = t->Parent()) t->Watch();
  });
}

std::vector<RaycastResult> Walk(World& world, Vector2 screenPoint) {
  ++*g_walks;
  RaycastVisitor visitor(screenPoint);
  Detail::WalkAll(world, visitor);
  std::reverse(visitor.hits.begin(), visitor.hits.end());
  return std::move(visitor.hits);
}

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastLaidOut(World& world, Vector2 screenPoint) {
  // Objects the layout pass has not seen yet are not watched: no cache until it has.
  if (!Canvas::LayoutCurrent(world)) return Walk(world, screenPoint);
  HitCache& cache = *g_hitCache;
  HitInputs inputs = HitInputsOf(world, cache.inputs.fields.size());
  if (!cache.valid || !(inputs == cache.inputs)) {
    WatchWhatHitsDependOn(world);
    cache.valid = true;
    cache.inputs = std::move(inputs);
    cache.moves = world.WatchedMoves();
    cache.points.clear();
  } else if (world.WatchedMoves() != cache.moves) {
    cache.moves = world.WatchedMoves();
    cache.points.clear();
  }
  for (const CachedHits& entry : cache.points)
    if (entry.point == screenPoint) return entry.hits;
  if (cache.points.size() >= CACHED_POINTS) cache.points.erase(cache.points.begin());
  cache.points.push_back({screenPoint, Walk(world, screenPoint)});
  return cache.points.back().hits;
}

std::vector<RaycastResult> UiRaycaster::RaycastAll(World& world, Vector2 screenPoint) {
  Canvas::ForceUpdateCanvases(world);
  return RaycastLaidOut(world, screenPoint);
}

unsigned long long UiRaycaster::Walks() { return *g_walks; }

RaycastResult UiRaycaster::Raycast(World& world, Vector2 screenPoint) {
  auto hits = RaycastAll(world, screenPoint);
  return hits.empty() ? RaycastResult{} : hits.front();
}

}  // namespace Engine::UI
