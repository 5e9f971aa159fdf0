// One pointer (the first touch or the left mouse button), sampled once per frame. Sources push
// raw events; the frame samples them, so a press and a release within one frame are both seen.
// Positions are screen pixels, origin at the top left, y down.
#pragma once

#include <deque>

#include "engine/core/Math.h"

namespace Engine {

struct PointerEvent {
  enum class Kind { Down, Up, Move };
  Kind kind = Kind::Move;
  Vector2 position{0, 0};
};

struct InputState {
  bool wentDown = false;
  bool wentUp = false;
  bool held = false;
  Vector2 position{0, 0};
  Vector2 downPosition{0, 0};
  bool multiTouchEnabled = true;
  bool gameBlocked = false;  // an overlay covers the game (see Input::SetGameBlocked)
  bool pressHidden = false;  // the current press began under such an overlay
  std::deque<PointerEvent> pending;

  void Push(const PointerEvent& e) { pending.push_back(e); }
  // Folds the pending events into this frame's state.
  void Sample();
};

class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointerUp();
  static bool GetPointer();
  static Vector2 PointerPosition();
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Feeds the current world's pointer (window events, scripted steps, the autoplay player).
  static void Push(const PointerEvent& e);
  // An overlay that covers the game (an ad) keeps its touches: a press that begins while blocked
  // is hidden from the reads above from its first frame to its release, even when the block is
  // lifted on the way (the tap that closes the overlay). The UI's events still see every press.
  static void SetGameBlocked(bool blocked);
};

}  // namespace Engine
