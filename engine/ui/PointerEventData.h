// What the event system knows about one pointer (touch or mouse button): where it is, where the
// current press began, what that press landed on and what it was handed to. Handlers receive it;
// game code reads it from EventSystem::PointerData().
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RaycastResult.h"

namespace Engine::UI {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0, 0};       // screen pixels, top-left origin, y down
  Vector2 delta{0, 0};          // movement since the previous sample
  Vector2 pressPosition{0, 0};  // where the current (or last) press began
  bool isPressed = false;       // between a down and its up

  // The object that took the current press: the nearest down handler above the hit, or else the
  // nearest click handler. Empty between presses.
  Handle<SceneObject> pointerPress;
  // The object actually hit by the current press, handler or not.
  Handle<SceneObject> rawPointerPress;
  // The object that took the previous press (kept after its release and during the next press).
  Handle<SceneObject> lastPress;
  // The object that receives the drag events of the current press (the nearest drag handler).
  Handle<SceneObject> pointerDrag;

  // What lies under the pointer now, and what lay under it when the current press began.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool dragging = false;
  // Still a click if released over pointerPress; a drag handed to another object cancels it.
  bool eligibleForClick = false;
  int clickCount = 0;           // presses on the same object in quick succession
  double clickTime = 0;         // unscaled time of the last click
};

}  // namespace Engine::UI
