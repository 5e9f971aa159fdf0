#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI {

namespace {

Canvas* CanvasAbove(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? parent->Owner().GetComponentInParent<Canvas>() : nullptr;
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

void Canvas::ForceUpdateCanvases(World& world) {
  // Top down, so every rect sees its parent's final size; inactive parts too, so an element
  // shown later is already where it belongs.
  for (Canvas* canvas : world.FindAll<Canvas>()) {
    if (!canvas->IsRootCanvas()) continue;
    canvas->ApplyRootPlacement();
    RefreshBelow(canvas->Owner());
  }
  for (Selectable* selectable : world.FindAll<Selectable>()) selectable->UpdateVisual();
}

Canvas* CanvasOf(const SceneObject& object) { return object.GetComponentInParent<Canvas>(); }

}  // namespace Engine::UI
