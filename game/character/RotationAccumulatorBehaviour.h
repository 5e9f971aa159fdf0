// Counts completed backward rolls of its own node from the engine's Euler pitch, seen once per
// frame: only increases are summed, and every 360 degrees summed is one roll. Put it on the spun
// root body, never on a tumbling bone (each wrap of a tumbling bone's angle would count).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game::Scripts::Behaviours {

class RotationAccumulatorBehaviour : public Engine::Component {
 public:
  static inline Engine::StaticEvent<RotationAccumulatorBehaviour&> CompletedRoll{};

  // Rolls completed since creation; never reset.
  int Rolls() const { return _rolls; }
  // Degrees of increase summed since the last roll.
  float AccumulatedRotation() const { return _accumulatedRotation; }

 protected:
  void OnEnable() override;
  void OnAfterFrame() override;

 private:
  float Pitch() const;

  int _rolls = 0;
  float _rotation = 0;
  float _accumulatedRotation = 0;
};

}  // namespace Game::Scripts::Behaviours
