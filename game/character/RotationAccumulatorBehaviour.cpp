#include "game/character/RotationAccumulatorBehaviour.h"

#include "engine/core/Transform.h"

namespace Game::Scripts::Behaviours {

float RotationAccumulatorBehaviour::Pitch() const { return GetTransform().LocalEulerAngles().x; }

void RotationAccumulatorBehaviour::OnEnable() {
  _accumulatedRotation = 0;
  _rotation = Pitch();
}

void RotationAccumulatorBehaviour::OnAfterFrame() {
  const float x = Pitch();
  // A wrap from near 360 down to near 0 reads as a decrease and is ignored; one from near 0 up
  // to near 360 reads as a large increase. The excess above a full turn is dropped.
  const float d = x - _rotation;
  if (d > 0) {
    _accumulatedRotation += d;
    if (_accumulatedRotation >= 360.0f) {
      _accumulatedRotation = 0;
      _rolls += 1;
      CompletedRoll.Raise(*this);
    }
  }
  _rotation = x;
}

}  // namespace Game::Scripts::Behaviours
