// Turns presses of the primary pointer that do not start on the UI into a press/release event
// for the player character.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::Scripts::Behaviours {

class PlayerInputBehaviour : public Engine::Component {
 public:
  // true at a press, false at the release of that press.
  static inline Engine::StaticEvent<bool> InputStateChanged{};

  bool IsTracking() const { return _input; }

 protected:
  void OnFrame() override;

 private:
  bool PointerOverUi() const;

  bool _input = false;
};

}  // namespace Game::Scripts::Behaviours
