/*
 * Turns queued pointer events into one frame's state and answers the game's pointer queries from
 * the current world's copy of it. Sample must run once per frame before the queries, since it
 * clears the down and up flags it set last time.
 */
#include "engine/core/Input.h"

#include "engine/core/World.h"

namespace Engine {

void InputState::Sample() {
  if (!held) pressHidden = false;  // the hidden press ended on an earlier frame
  wentDown = false;
  wentUp = false;
  while (!pending.empty()) {
    const PointerEvent e = pending.front();
    pending.pop_front();
    position = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // A second Down while the pointer is held changes only the position, so downPosition and
        // the hidden decision stay those of the press that began first.
        if (!held) {
          wentDown = true;
          held = true;
          downPosition = e.position;
          pressHidden = gameBlocked;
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

bool Input::GetPointerDown() { return State().wentDown && !State().pressHidden; }
bool Input::GetPointerUp() { return State().wentUp && !State().pressHidden; }
bool Input::GetPointer() { return State().held && !State().pressHidden; }
void Input::SetGameBlocked(bool blocked) { State().gameBlocked = blocked; }
Vector2 Input::PointerPosition() { return State().position; }
bool Input::MultiTouchEnabled() { return State().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouchEnabled = enabled; }
void Input::Push(const PointerEvent& e) { State().Push(e); }

}  // namespace Engine
