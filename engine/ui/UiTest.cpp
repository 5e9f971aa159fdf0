#include "engine/ui/UiTest.h"

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI::UiTest {

namespace {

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

bool Matches(const SceneObject& object, const std::vector<std::string_view>& parts) {
  const Transform* t = &object.GetTransform();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!t || t->Owner().Name() != *it) return false;
    t = t->Parent();
  }
  return true;
}

}  // namespace

SceneObject* FindControl(World& world, std::string_view path) {
  const auto parts = Split(path);
  // UiRects in creation order; plain objects with a Canvas (screen roots) come along too.
  for (UiRect* rect : world.FindAll<UiRect>()) {
    SceneObject& o = rect->Owner();
    if (!o.IsDestroyed() && o.ActiveInHierarchy() && CanvasOf(o) && Matches(o, parts)) return &o;
  }
  for (Canvas* canvas : world.FindAll<Canvas>()) {
    SceneObject& o = canvas->Owner();
    if (!o.IsDestroyed() && o.ActiveInHierarchy() && Matches(o, parts)) return &o;
  }
  return nullptr;
}

std::optional<Vector2> ControlCenter(World& world, std::string_view path) {
  SceneObject* control = FindControl(world, path);
  if (!control) return std::nullopt;
  return ScreenQuadOf(*control).Center();
}

std::optional<Vector2> TapPoint(World& world, std::string_view path) {
  SceneObject* control = FindControl(world, path);
  if (!control) return std::nullopt;
  const Vector2 center = ScreenQuadOf(*control).Center();
  const RaycastResult hit = UiRaycaster::Raycast(world, center);
  SceneObject* top = hit.object.Get();
  if (!top || !top->GetTransform().IsChildOf(control->GetTransform())) return std::nullopt;
  return center;
}

void PressAt(World& world, Vector2 screenPoint) {
  world.InputData().Push({PointerEvent::Kind::Move, screenPoint});
  world.InputData().Push({PointerEvent::Kind::Down, screenPoint});
  world.RunFrame();
}

void MoveTo(World& world, Vector2 screenPoint) {
  world.InputData().Push({PointerEvent::Kind::Move, screenPoint});
  world.RunFrame();
}

void Release(World& world) {
  world.InputData().Push({PointerEvent::Kind::Up, world.InputData().position});
  world.RunFrame();
}

bool Click(World& world, std::string_view path) {
  const auto point = TapPoint(world, path);
  if (!point) return false;
  PressAt(world, *point);
  Release(world);
  return true;
}

}  // namespace Engine::UI::UiTest
