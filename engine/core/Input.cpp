/*
 * Queues raw pointer events and folds them into one state per frame, which the static calls read
 * from the current world. Push only queues, so the getters keep their answers until the next
 * Sample.
 */
#include "engine/core/Input.h"

#include "engine/core/World.h"

namespace Engine {

void InputState::Sample() {
  wentDown = false;
  wentUp = false;
  while (!pending.empty()) {
    const PointerEvent e = pending.front();
    pending.pop_front();
    position = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // Down and Up count only when they change held: a repeated Down leaves downPosition alone,
        // and Down then Up in one queue sets both flags.
        if (!held) {
          wentDown = true;
          held = true;
          downPosition = e.position;
        }
        break;
      case PointerEvent::Kind::Up:
        if (held) {
          wentUp = true;
          held = false;
        }
        break;
      case PointerEvent::Kind::Move: break;
    }
  }
}

namespace {
InputState& State() { return World::Current().InputData(); }
}  // namespace

bool Input::GetPointerDown() { return State().wentDown; }
bool Input::GetPointerUp() { return State().wentUp; }
bool Input::GetPointer() { return State().held; }
Vector2 Input::PointerPosition() { return State().position; }
bool Input::MultiTouchEnabled() { return State().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouchEnabled = enabled; }
void Input::Push(const PointerEvent& e) { State().Push(e); }

}  // namespace Engine
