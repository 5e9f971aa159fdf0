// The root of a screen: lays its UI out on a 1080 x 1920 portrait reference screen and maps that
// onto the real one. Drawing and pointer hits follow the canvases' sort order.
//
// Scaling: one uniform factor, the smaller of (screen width / reference width) and (screen height
// / reference height), so the whole reference screen always fits and nothing is stretched. The
// canvas rect then measures screen size / factor reference units: on a 1080 x 2400 phone the
// factor is 1 and the canvas is 1080 x 2400, on 540 x 960 it is 0.5 and the canvas is 1080 x 1920.
// Elements anchored to an edge follow that edge; centred ones stay centred.
//
// Spaces: inside a canvas, local positions are reference units with y up (anchor (0, 0) is the
// bottom left, as layouts are usually authored). World positions of UI objects are screen pixels
// with the origin at the top left and y down, the same space as the pointer, so game code can
// move an element to another's Transform::Position(). A root canvas drives its own Transform
// (screen centre, scale (f, -f, 1)): keep root canvases at the top of the hierarchy.
//
// A Canvas below another canvas is a nested canvas: an ordinary rect of its parent, unless
// overrideSorting gives its subtree its own place in the sort order (masks above it do not clip
// it then).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class Canvas final : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  // Lower draws first; a higher sort order lies on top and is hit first. Ties: creation order.
  int sortOrder = 0;
  // Nested canvases only: take this canvas's subtree out of its parent's order.
  bool overrideSorting = false;
  Vector2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};

  // Creates a top-level object holding a Canvas (the usual way to start a screen).
  static Canvas& Create(World& world, std::string name, int sortOrder = 0);

  // Screen pixels per reference unit (a nested canvas answers its root's).
  float ScaleFactor() const;
  // The canvas rect in reference units: the screen divided by the scale factor.
  Vector2 Size() const;
  bool IsRootCanvas() const;
  Canvas& RootCanvas();
  const Canvas& RootCanvas() const;
  // Whether this canvas starts a sort layer of its own (root, or nested with overrideSorting).
  bool IsSortLayer() const;
  // The sort order of the layer this canvas belongs to.
  int EffectiveSortOrder() const;

  // Brings every canvas and rect of the world up to date with the screen and the anchors (the
  // event system does this before each pointer dispatch, the draw list before it is built). Only
  // a root canvas marked dirty is laid out again: by a change of the scene's shape (an element
  // added, removed, moved to another parent, shown or hidden), of the screen or the reference
  // resolution, of a rect below it, or of a label's text or an image's sprite below it.
  static void ForceUpdateCanvases(World& world);
  // Whether every root canvas was laid out since the scene last changed its shape (what the
  // pointer hits can then be kept between frames).
  static bool LayoutCurrent(const World& world);

  // Lays this canvas's root out again on the next pass.
  void MarkLayoutDirty();
  // How many times the layout pass laid this root canvas out.
  long LayoutPasses() const { return _layoutPasses; }

  // Writes the root canvas's Transform for the current screen; nothing for a nested canvas.
  void ApplyRootPlacement();

 private:
  bool NeedsLayout(unsigned long long structure) const;
  void LayOut(unsigned long long structure);

  bool _layoutDirty = true;
  unsigned long long _laidOutStructure = 0;
  int _laidOutWidth = -1;
  int _laidOutHeight = -1;
  Vector2 _laidOutReference{0, 0};
  long _layoutPasses = 0;
};

// The canvas an object lies in (the nearest Canvas on it or above it), or nullptr.
Canvas* CanvasOf(const SceneObject& object);

}  // namespace Engine::UI
