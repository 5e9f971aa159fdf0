/*
 * Turns the pointer state sampled each frame into handler calls. OnInputSampled lays out the
 * canvases, then plays the frame as Release, Press and Move steps on one PointerEventData, the
 * state these steps share. Press ray-casts, climbs to the nearest handlers and stores their
 * objects as handles; Move turns travel into a drag and Release ends the press, both sending
 * events to those stored objects. The queries read what the last dispatch left behind.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRaycaster.h"

namespace Engine::UI {

namespace {

// Live handlers of interface I on one object, collected first so a handler may add or remove
// components while the others run.
template <class I>
std::vector<I*> HandlersOn(SceneObject& object) {
  std::vector<I*> out;
  for (const auto& c : object.Components())
    if (c->IsActiveAndEnabled() && !c->IsDestroyed())
      if (auto* h = Engine::Detail::ComponentAs<I>(c.get())) out.push_back(h);
  return out;
}

// Climbs from `start` itself through its parents, so a press on a label inside a button reaches
// the button. A null start, or no handler on the way up, gives null.
template <class I>
SceneObject* FindHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Owner() : nullptr)
    if (!o->IsDestroyed() && !HandlersOn<I>(*o).empty()) return o;
  return nullptr;
}

// A null target is a no-op, so callers pass FindHandler results and emptied handles straight in.
template <class I, class Call>
void Execute(SceneObject* target, Call call) {
  if (!target || target->IsDestroyed()) return;
  for (I* h : HandlersOn<I>(*target)) call(*h);
}

}  // namespace

EventSystem::EventSystem(World& world) : _world(world) {}

EventSystem& EventSystem::Of(World& world) {
  if (auto* system = world.GetSystem<EventSystem>()) return *system;
  return world.AddSystem<EventSystem>(world);
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  return PointerData(pointerId).pointerCurrentRaycast.IsValid();
}

// Release leaves pointerPressRaycast alone, so this still answers for a finished press until the
// next one.
bool EventSystem::PressStartedOverUi(int pointerId) const {
  return PointerData(pointerId).pointerPressRaycast.IsValid();
}

const PointerEventData& EventSystem::PointerData(int pointerId) const {
  static const PointerEventData NONE;
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? NONE : it->second;
}

PointerEventData& EventSystem::Pointer(int pointerId) {
  auto [it, added] = _pointers.try_emplace(pointerId);
  if (added) it->second.pointerId = pointerId;
  return it->second;
}

RaycastResult EventSystem::RaycastAt(Vector2 position) {
  auto hits = UiRaycaster::RaycastLaidOut(_world, position);
  return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::OnInputSampled() {
  if (!dispatchEnabled) {
    for (auto& entry : _pointers) entry.second.pointerCurrentRaycast = RaycastResult{};
    return;
  }
  Canvas::ForceUpdateCanvases(_world);
  const InputState& in = _world.InputData();
  PointerEventData& p = Pointer(0);  // the engine samples one pointer: the first touch or the mouse
  if (in.wentDown || in.wentUp || in.held || in.position != p.position) _pointerSeen = true;
  if (!_pointerSeen) return;  // nothing lies under a pointer that never appeared

  // A release first belongs to a press from an earlier frame (a held pointer ignores downs).
  if (in.wentUp && p.isPressed) {
    // The last stretch of travel is applied before the press ends, so it can still start or
    // continue a drag.
    Move(p, in.position);
    Release(p, in.position);
  }
  if (in.wentDown) {
    Press(p, in.downPosition);
    // Not held after going down means the pointer already came up within this frame.
    if (!in.held) {
      Move(p, in.position);
      Release(p, in.position);
    }
  }
  Move(p, in.position);
  // Move does no ray-cast, so the hover result is refreshed here, at the final position.
  p.pointerCurrentRaycast = RaycastAt(in.position);
}

void EventSystem::Press(PointerEventData& p, Vector2 position) {
  p.delta = position - p.position;
  p.position = position;
  p.pressPosition = position;
  p.isPressed = true;
  p.dragging = false;
  p.eligibleForClick = true;
  const RaycastResult hit = RaycastAt(position);
  p.pointerCurrentRaycast = hit;
  p.pointerPressRaycast = hit;
  p.rawPointerPress = hit.object;
  p.pointerPress.Reset();
  p.pointerDrag.Reset();
  SceneObject* target = hit.object.Get();
  // A press on nothing stays pressed with empty handles, so Move and Release send no events for
  // it.
  if (!target) return;

  SceneObject* pressed = FindHandler<IPointerDownHandler>(target);
  Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
  // A click handler takes the press only when no down handler was found.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(target);
  const double now = _world.TimeData().unscaledTime;
  // Presses on the same object at 1.0, 1.2 and 1.4 s count 1, 2, 3; one at 1.8 s starts again at
  // 1, as the gap is measured from the previous press.
  if (pressed && p.lastPress == pressed && now - p.clickTime < MULTI_CLICK_SECONDS) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = Handle<SceneObject>(pressed);
  p.pointerDrag = Handle<SceneObject>(FindHandler<IDragHandler>(target));
}

void EventSystem::Move(PointerEventData& p, Vector2 position) {
  p.delta = position - p.position;
  p.position = position;
  if (!p.isPressed) return;
  SceneObject* drag = p.pointerDrag.Get();
  if (!drag) return;
  // Distance is measured from the press point, not per step: with a threshold of 10, two moves of
  // 6 pixels the same way start the drag on the second.
  if (!p.dragging && glm::length(position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    // Handing the press to a drag handler elsewhere ends it as a press: no click follows.
    SceneObject* press = p.pointerPress.Get();
    if (press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
      p.eligibleForClick = false;
      p.lastPress = p.pointerPress;
      // Emptied so that Release sends no second OnPointerUp.
      p.pointerPress.Reset();
    }
  }
  if (p.dragging && p.delta != Vector2(0, 0)) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, Vector2 position) {
  p.position = position;
  const RaycastResult hit = RaycastAt(position);
  p.pointerCurrentRaycast = hit;
  SceneObject* press = p.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
  // A click needs the release to resolve to the pressed object: sliding off a button before
  // letting go cancels it, while ending on its child label still clicks.
  SceneObject* clickTarget = FindHandler<IPointerClickHandler>(hit.object.Get());
  if (press && p.eligibleForClick && press == clickTarget)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
  if (p.dragging) Execute<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
  // Guarded so that a press already handed to a drag, or one on nothing, does not erase the
  // recorded object.
  if (press) p.lastPress = p.pointerPress;
  p.isPressed = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.pointerDrag.Reset();
}

}  // namespace Engine::UI
