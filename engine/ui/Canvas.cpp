#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI {

namespace {

Canvas* CanvasAbove(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? parent->Owner().GetComponentInParent<Canvas>() : nullptr;
}

// The shape of the scene the last layout pass left every root canvas laid out for.
StaticField<unsigned long long> g_laidOutStructure{~0ull};

// Lays out every rect below `object`, as RefreshBelow does.
void LayOutBelow(SceneObject& object) {
  for (Transform* child : object.GetTransform().Children()) {
    if (auto* rect = child->Owner().GetComponent<UiRect>()) rect->Refresh();
    LayOutBelow(child->Owner());
  }
}

// A label's text or an image's sprite that changed since the last pass marks its canvas.
void MarkChangedContent(World& world) {
  const auto mark = [](Graphic& graphic, const std::string& content) {
    if (graphic.LaidOutContent() == content) return;
    graphic.SetLaidOutContent(content);
    if (Canvas* canvas = CanvasOf(graphic.Owner())) canvas->RootCanvas().MarkLayoutDirty();
  };
  world.ForEach<Label>([&](Label& label) { mark(label, label.text); });
  world.ForEach<Image>([&](Image& image) { mark(image, image.sprite); });
}

}  // namespace

Canvas& Canvas::Create(World& world, std::string name, int sortOrder) {
  SceneObject& object = world.CreateObject(std::move(name));
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortOrder = sortOrder;
  canvas.ApplyRootPlacement();
  return canvas;
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return RootCanvas().ScaleFactor();
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  const float refW = std::max(referenceResolution.x, 1.0f);
  const float refH = std::max(referenceResolution.y, 1.0f);
  const float factor = std::min(static_cast<float>(screen.width) / refW, static_cast<float>(screen.height) / refH);
  return std::max(factor, 1e-4f);  // a zero-sized window must not divide by zero below
}

Vector2 Canvas::Size() const {
  if (!IsRootCanvas()) return RectInfoOf(Owner()).size;
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  const float factor = ScaleFactor();
  return Vector2(static_cast<float>(screen.width) / factor, static_cast<float>(screen.height) / factor);
}

bool Canvas::IsRootCanvas() const { return CanvasAbove(Owner()) == nullptr; }

Canvas& Canvas::RootCanvas() {
  Canvas* c = this;
  while (Canvas* above = CanvasAbove(c->Owner())) c = above;
  return *c;
}

const Canvas& Canvas::RootCanvas() const { return const_cast<Canvas*>(this)->RootCanvas(); }

bool Canvas::IsSortLayer() const { return overrideSorting || IsRootCanvas(); }

int Canvas::EffectiveSortOrder() const {
  const Canvas* c = this;
  while (!c->IsSortLayer()) c = CanvasAbove(c->Owner());
  return c->sortOrder;
}

void Canvas::ApplyRootPlacement() {
  if (!IsRootCanvas()) return;
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  const float f = ScaleFactor();
  Transform& t = GetTransform();
  const Vector3 position(static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f);
  const Vector3 scale(f, -f, 1.0f);  // y up inside, y down on screen
  if (t.LocalPosition() != position) t.SetLocalPosition(position);
  if (t.LocalScale() != scale) t.SetLocalScale(scale);
  if (t.LocalRotation() != IdentityRotation()) t.SetLocalRotation(IdentityRotation());
}

void Canvas::MarkLayoutDirty() { RootCanvas()._layoutDirty = true; }

bool Canvas::NeedsLayout(unsigned long long structure) const {
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  return _layoutDirty || structure != _laidOutStructure || screen.width != _laidOutWidth ||
         screen.height != _laidOutHeight || referenceResolution != _laidOutReference;
}

void Canvas::LayOut(unsigned long long structure) {
  const ScreenState& screen = Owner().GetWorld().ScreenData();
  LayOutBelow(Owner());
  _layoutDirty = false;
  _laidOutStructure = structure;
  _laidOutWidth = screen.width;
  _laidOutHeight = screen.height;
  _laidOutReference = referenceResolution;
  ++_layoutPasses;
}

void Canvas::ForceUpdateCanvases(World& world) {
  MarkChangedContent(world);
  // Laying out moves transforms and never changes the scene's shape, so one version holds for
  // the whole pass.
  const unsigned long long structure = world.StructureVersion();
  // Top down, so every rect sees its parent's final size; inactive parts too, so an element
  // shown later is already where it belongs.
  world.ForEach<Canvas>([&](Canvas& canvas) {
    if (!canvas.IsRootCanvas()) return;
    canvas.ApplyRootPlacement();
    if (canvas.NeedsLayout(structure)) canvas.LayOut(structure);
  });
  *g_laidOutStructure = structure;
  for (Selectable* selectable : world.FindAll<Selectable>()) selectable->UpdateVisual();
}

bool Canvas::LayoutCurrent(const World& world) { return *g_laidOutStructure == world.StructureVersion(); }

Canvas* CanvasOf(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace Engine::UI
