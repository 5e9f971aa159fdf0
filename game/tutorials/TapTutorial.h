// The tap hint: a hand pulsing as if it tapped, until a touch on the overlay or the controller
// finishes it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/tutorials/TutorialBase.h"

namespace Game::Scripts::Utilities::Tutorials {

class TapTutorial final : public TutorialBase {
 public:
  static constexpr float PULSE_SCALE = 0.8f;
  static constexpr float PULSE_SECONDS = 0.6f;  // one way, at speed 1

  Engine::Handle<Engine::SceneObject> HandImage;  // authored
  Engine::Vector3 _initialScale{1, 1, 1};

  Enums::TutorialType Type() const override { return Enums::TutorialType::Tap; }
  void Animate(const TutorialParams& tutorialParams) override;
  void OnPointerDown(const Engine::UI::PointerEventData& data) override;

  const Engine::TweenHandle& PulseTween() const { return _pulse; }

 protected:
  void OnDestroy() override { _pulse.Kill(); }

 private:
  Engine::TweenHandle _pulse;
};

}  // namespace Game::Scripts::Utilities::Tutorials
