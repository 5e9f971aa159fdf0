// One marker of the hint tutorial: a swelling point with a pulsing hand over it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Game::Scripts::Utilities::Tutorials {

class HintElement final : public Engine::Component {
 public:
  static constexpr float HAND_SCALE = 0.8f;
  static constexpr float POINT_SCALE = 1.5f;
  static constexpr float PULSE_SECONDS = 0.9f;  // one way, at speed 1

  // Authored.
  Engine::Handle<Engine::SceneObject> handImage;
  Engine::Handle<Engine::SceneObject> pointImage;
  Engine::Vector3 _initialScale{1, 1, 1};

  // Its own placement node.
  Engine::Transform& RectTransform() const { return GetTransform(); }

  void Init(bool animateHand, bool animatePoint, float speedMultiplier);
  // Stops both pulses where they are.
  void Dispose();

 protected:
  void OnDestroy() override { Dispose(); }

 private:
  Engine::TweenHandle _handTween;
  Engine::TweenHandle _pointTween;
};

}  // namespace Game::Scripts::Utilities::Tutorials
