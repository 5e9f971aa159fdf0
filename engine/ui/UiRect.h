// Placement of a UI element inside its parent's rect: anchors, pivot, anchored position and size
// delta, with the element's Transform carrying the result (so tweens of the local position,
// scale and rotation move, grow and turn the element as drawn).
//
// The rect, in the parent's local space (reference units, y up, relative to the parent's pivot):
//   anchor box   = parent rect's min + anchorMin/anchorMax * parent size
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size * pivot + anchored position
// The pivot point is the Transform's local position. The anchored position is what stays put
// when the parent resizes or the anchors or pivot change: before each layout the local position
// moves by however much the anchor reference point moved. A new element's local position reads
// as its anchored position, so authoring can set either.
//
// An object inside a canvas without a UiRect acts as a rect of its parent's size, centred on
// its own position.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class Canvas;

class UiRect final : public Component {
 public:
  // Creates an object with a UiRect under `parent` (the usual way to make a UI element).
  static UiRect& Create(World& world, std::string name, Transform* parent);

  // Every setter lays this rect and those below it out at once, so Transform positions read
  // right away are current (a screen resize is picked up by the next layout pass).
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  Vector2 Pivot() const { return _pivot; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(Vector2 anchor);
  void SetAnchorMax(Vector2 anchor);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 pivot);
  void SetSizeDelta(Vector2 sizeDelta);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // Fills the parent, leaving the given margins (reference units) on each side.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // Fixed size at an anchor point: anchors both at `anchor`, pivot there too, offset `position`.
  void Place(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});

  // Size in reference units.
  Vector2 Size() const;
  // The rect in the element's own local space (reference units, y up, relative to the pivot).
  Rect LocalRect() const;
  // The element as drawn, in screen pixels (after laying out its canvas chain).
  Quad ScreenQuad() const;
  // Corners in the common order bottom-left, top-left, top-right, bottom-right (screen pixels).
  std::array<Vector2, 4> WorldCorners() const;
  // The axis-aligned bounds of the drawn element, in screen pixels.
  Rect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenQuad().Center(); }
  bool ContainsScreenPoint(Vector2 point) const { return ScreenQuad().Contains(point); }

  // Moves the local position by however much the anchor reference point moved since the last
  // layout (the parent is assumed up to date).
  void Refresh();

 protected:
  void OnCreate() override;

 private:
  void Relayout();
  void NoteChanged();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  Vector2 _anchorRef{0, 0};  // the anchor reference point of the last layout
};

// Rect facts of any object in a canvas, with or without a UiRect.
struct RectInfo {
  Vector2 size{0, 0};
  Vector2 pivot{0.5f, 0.5f};
};
RectInfo RectInfoOf(const SceneObject& object);
// The object's rect as drawn (screen pixels), laying out its chain of parents first.
Quad ScreenQuadOf(const SceneObject& object);
// The same without the layout, for passes that laid the whole canvas out already.
Quad LaidOutQuadOf(const SceneObject& object);
// Lays out the canvas and every rect from the top of the object's hierarchy down to it.
void RefreshChain(const SceneObject& object);
// Lays out every rect below `object` (whose own placement is assumed current), inactive ones too.
void RefreshBelow(const SceneObject& object);

}  // namespace Engine::UI
