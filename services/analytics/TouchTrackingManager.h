// Reports touch-down and touch-up of the most recent touch every frame, first of all components,
// so the analytics provider can remember the last control the player pressed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarnwick::Ostravane::Production {

class TouchTrackingManager final : public Engine::Component {
 public:
  static constexpr Engine::ScriptOrder SCRIPT_ORDER{-2147483647 - 1};
  static inline Engine::StaticEvent<int> TouchDownTracked{};
  static inline Engine::StaticEvent<int> TouchUpTracked{};

  // Touches that are down this frame, the one that just ended included.
  static int ActiveTouchCount();

 protected:
  void OnFrame() override;
};

}  // namespace Tarnwick::Ostravane::Production
