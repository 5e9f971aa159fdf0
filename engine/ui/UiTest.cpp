/*
 * Finds controls by path, works out where to press them and feeds pointer events to the world
 * frame by frame. The last part of a path selects candidates from a cached name index; activity,
 * canvas and ancestor names are checked on every lookup, so switching or re-parenting objects
 * needs no rebuild. Click ties it together: TapPoint must yield a point before any event is
 * pushed.
 */
#include "engine/ui/UiTest.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI::UiTest {

namespace {

// Yields at least one part, even for an empty path, which FindControl needs for parts.back(). The
// views point into the caller's text.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Compares upwards from the object, one parent per part with no gaps. "Popup/Close" matches at any
// depth, as ancestors above the first part are not looked at.
bool Matches(const SceneObject& object, const std::vector<std::string_view>& parts) {
  const Transform* t = &object.GetTransform();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!t || t->Owner().Name() != *it) return false;
    t = t->Parent();
  }
  return true;
}

// The candidates for a control by their own name: objects with a UiRect in creation order, then
// screen roots (objects with a Canvas) in creation order, the order the first match is taken in.
// Rebuilt only when a rect or canvas joins or leaves the world or an object is renamed.
struct Candidate {
  Component* component;
  bool needsCanvas;  // a UiRect counts only inside a canvas
};
// The all-ones start values mean not built yet.
struct ControlIndex {
  unsigned long long rects = ~0ull;
  unsigned long long canvases = ~0ull;
  unsigned long long renames = ~0ull;
  std::unordered_map<std::string, std::vector<Candidate>> byName;
};
StaticField<ControlIndex> g_controls;

// The returned list belongs to the index and lasts only until the next rebuild.
const std::vector<Candidate>* CandidatesNamed(World& world, std::string_view name) {
  ControlIndex& index = *g_controls;
  const auto rects = world.TypeVersion<UiRect>();
  const auto canvases = world.TypeVersion<Canvas>();
  if (rects != index.rects || canvases != index.canvases || world.RenameCount() != index.renames) {
    index.byName.clear();
    world.ForEach<UiRect>([&](UiRect& r) { index.byName[r.Owner().Name()].push_back({&r, true}); });
    world.ForEach<Canvas>([&](Canvas& c) { index.byName[c.Owner().Name()].push_back({&c, false}); });
    index.rects = rects;
    index.canvases = canvases;
    index.renames = world.RenameCount();
  }
  auto it = index.byName.find(std::string(name));
  return it == index.byName.end() ? nullptr : &it->second;
}

}  // namespace

SceneObject* FindControl(World& world, std::string_view path) {
  const auto parts = Split(path);
  const std::vector<Candidate>* candidates = CandidatesNamed(world, parts.back());
  if (!candidates) return nullptr;
  for (const Candidate& candidate : *candidates) {
    if (candidate.component->IsDestroyed()) continue;
    SceneObject& o = candidate.component->Owner();
    if (!o.IsDestroyed() && o.ActiveInHierarchy() && (!candidate.needsCanvas || CanvasOf(o)) && Matches(o, parts))
      return &o;
  }
  return nullptr;
}

std::optional<Vector2> ControlCenter(World& world, std::string_view path) {
  SceneObject* control = FindControl(world, path);
  if (!control) return std::nullopt;
  return ScreenQuadOf(*control).Center();
}

// Only the centre is tried: a control covered there yields nothing even if its edges are free. A
// hit on a descendant, such as a label on a button, counts as the control.
std::optional<Vector2> TapPoint(World& world, std::string_view path) {
  SceneObject* control = FindControl(world, path);
  if (!control) return std::nullopt;
  const Vector2 center = ScreenQuadOf(*control).Center();
  const RaycastResult hit = UiRaycaster::Raycast(world, center);
  SceneObject* top = hit.object.Get();
  if (!top || !top->GetTransform().IsChildOf(control->GetTransform())) return std::nullopt;
  return center;
}

// The move comes first, so the pointer is already at the point when the press is handled in the
// same frame.
void PressAt(World& world, Vector2 screenPoint) {
  world.InputData().Push({PointerEvent::Kind::Move, screenPoint});
  world.InputData().Push({PointerEvent::Kind::Down, screenPoint});
  world.RunFrame();
}

void MoveTo(World& world, Vector2 screenPoint) {
  world.InputData().Push({PointerEvent::Kind::Move, screenPoint});
  world.RunFrame();
}

// Lets go wherever the pointer last was, so a MoveTo in between makes a drag.
void Release(World& world) {
  world.InputData().Push({PointerEvent::Kind::Up, world.InputData().position});
  world.RunFrame();
}

// True means the press and release were sent, not that the control reacted. The point is fixed
// before the press, so the release does not follow a control that moves.
bool Click(World& world, std::string_view path) {
  const auto point = TapPoint(world, path);
  if (!point) return false;
  PressAt(world, *point);
  Release(world);
  return true;
}

}  // namespace Engine::UI::UiTest
