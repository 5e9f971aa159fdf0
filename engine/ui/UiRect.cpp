/*
 * Places UI rects by writing Transform local positions, and works sizes and screen quads out on
 * demand. No size is stored here: each query climbs through the parents until a root canvas or the
 * top of the hierarchy ends it. Positions live in the Transforms and are only shifted by the
 * movement of a remembered anchor reference point, so a parent must be refreshed before its
 * children. RefreshChain covers the way down to an object and RefreshBelow everything under it;
 * the setters store their values, run both, then mark the canvas dirty.
 */
#include "engine/ui/UiRect.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

namespace {

const Canvas* RootCanvasOn(const SceneObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

// An object without a parent gets a zero size, which ends the upward recursion through RectInfoOf.
RectInfo ParentInfo(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? RectInfoOf(parent->Owner()) : RectInfo{};
}

// Uses the Transforms as they stand. A 100 x 40 rect with pivot (0.5, 0) spans (-50, 0) to (50,
// 40) locally; the corners run top-left, top-right, bottom-right, bottom-left, an order
// WorldCorners relies on.
Quad QuadFromTransform(const SceneObject& object) {
  const RectInfo info = RectInfoOf(object);
  const Vector2 lo = -info.pivot * info.size;
  const Vector2 hi = lo + info.size;
  const Transform& t = object.GetTransform();
  const auto at = [&](float x, float y) {
    const Vector3 p = t.TransformPoint(Vector3(x, y, 0));
    return Vector2(p.x, p.y);
  };
  // Local y is up: the top edge is hi.y.
  return Quad{{at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y), at(lo.x, lo.y)}};
}

}  // namespace

UiRect& UiRect::Create(World& world, std::string name, Transform* parent) {
  SceneObject& object = world.CreateObject(std::move(name), parent);
  return object.AddComponent<UiRect>();
}

void UiRect::OnCreate() { Relayout(); }

void UiRect::Relayout() {
  RefreshChain(Owner());
  RefreshBelow(Owner());
  NoteChanged();
}

void UiRect::NoteChanged() {
  // Its size may have changed without any transform moving: what the pointer hits is stale.
  GetTransform().NoteChangedInPlace();
  if (Canvas* canvas = CanvasOf(Owner())) canvas->MarkLayoutDirty();
}

void UiRect::SetAnchorMin(Vector2 anchor) {
  _anchorMin = anchor;
  Relayout();
}

void UiRect::SetAnchorMax(Vector2 anchor) {
  _anchorMax = anchor;
  Relayout();
}

void UiRect::SetAnchors(Vector2 min, Vector2 max) {
  _anchorMin = min;
  _anchorMax = max;
  Relayout();
}

void UiRect::SetPivot(Vector2 pivot) {
  _pivot = pivot;
  Relayout();
}

void UiRect::SetSizeDelta(Vector2 sizeDelta) {
  _sizeDelta = sizeDelta;
  Relayout();
}

// Derived, not stored: moving the Transform directly changes this value too.
Vector2 UiRect::AnchoredPosition() const {
  const Vector3& p = GetTransform().LocalPosition();
  return Vector2(p.x, p.y) - _anchorRef;
}

void UiRect::SetAnchoredPosition(Vector2 position) {
  RefreshChain(Owner());  // against the current anchor reference point
  Transform& t = GetTransform();
  const Vector3& p = t.LocalPosition();
  t.SetLocalPosition(Vector3(_anchorRef + position, p.z));
  RefreshBelow(Owner());
  NoteChanged();
}

// With margins left 10 and right 30 and a centred pivot, the width delta is -40 and the x position
// 10 - 0.5 * 40 = -10. In a 200 wide parent that spans -90 to 70. The fields are set first because
// SetAnchoredPosition does the layout.
void UiRect::Stretch(float left, float top, float right, float bottom) {
  _anchorMin = Vector2(0, 0);
  _anchorMax = Vector2(1, 1);
  _sizeDelta = Vector2(-(left + right), -(top + bottom));
  // The pivot point of a rect whose edges sit at the margins, relative to the anchor reference.
  SetAnchoredPosition(Vector2(left - _pivot.x * (left + right), bottom - _pivot.y * (bottom + top)));
}

void UiRect::Place(Vector2 anchor, Vector2 size, Vector2 position) {
  _anchorMin = anchor;
  _anchorMax = anchor;
  _pivot = anchor;
  _sizeDelta = size;
  SetAnchoredPosition(position);
}

// Equal anchors cancel the parent's share, leaving the size delta. Anchors 0.25 and 0.75 in a 200
// wide parent with a delta of 20 give 120.
Vector2 UiRect::Size() const {
  if (const Canvas* canvas = RootCanvasOn(Owner())) return canvas->Size();
  const Vector2 parentSize = ParentInfo(Owner()).size;
  return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect UiRect::LocalRect() const {
  const Vector2 size = Size();
  const Vector2 lo = -_pivot * size;
  return Rect(lo.x, lo.y, size.x, size.y);
}

Quad UiRect::ScreenQuad() const { return ScreenQuadOf(Owner()); }

std::array<Vector2, 4> UiRect::WorldCorners() const {
  const Quad q = ScreenQuad();
  return {q.corners[3], q.corners[0], q.corners[1], q.corners[2]};
}

Rect UiRect::ScreenRect() const { return ScreenQuad().Bounds(); }

// Say the anchors are at the right edge of a centred parent: at width 200 the reference is x =
// 100, at 300 it is 150. A local x of 80 then becomes 130, and the anchored x stays -20.
void UiRect::Refresh() {
  if (RootCanvasOn(Owner())) return;  // the canvas places itself
  const RectInfo parent = ParentInfo(Owner());
  const Vector2 parentMin = -parent.pivot * parent.size;
  const Vector2 boxMin = parentMin + _anchorMin * parent.size;
  const Vector2 boxMax = parentMin + _anchorMax * parent.size;
  const Vector2 ref = boxMin + (boxMax - boxMin) * _pivot;
  // An unchanged reference leaves the Transform untouched, so repeated layouts add no drift.
  if (ref == _anchorRef) return;
  Transform& t = GetTransform();
  const Vector3& p = t.LocalPosition();
  t.SetLocalPosition(Vector3(Vector2(p.x, p.y) + (ref - _anchorRef), p.z));
  _anchorRef = ref;
}

RectInfo RectInfoOf(const SceneObject& object) {
  if (const Canvas* canvas = RootCanvasOn(object)) return {canvas->Size(), Vector2(0.5f, 0.5f)};
  if (const UiRect* rect = object.GetComponent<UiRect>()) return {rect->Size(), rect->Pivot()};
  return {ParentInfo(object).size, Vector2(0.5f, 0.5f)};
}

// Collected from the object upwards, then run in reverse, since each rect reads its parent's size
// and pivot.
void RefreshChain(const SceneObject& object) {
  std::vector<SceneObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) chain.push_back(&t->Owner());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (auto* canvas = (*it)->GetComponent<Canvas>()) canvas->ApplyRootPlacement();
    if (auto* rect = (*it)->GetComponent<UiRect>()) rect->Refresh();
  }
}

// Objects without a UiRect are still descended through, because rects under them take their size
// from further up.
void RefreshBelow(const SceneObject& object) {
  for (const Transform* child : object.GetTransform().Children()) {
    if (auto* rect = child->Owner().GetComponent<UiRect>()) rect->Refresh();
    RefreshBelow(child->Owner());
  }
}

Quad ScreenQuadOf(const SceneObject& object) {
  RefreshChain(object);
  return QuadFromTransform(object);
}

Quad LaidOutQuadOf(const SceneObject& object) { return QuadFromTransform(object); }

}  // namespace Engine::UI
