// The hold hint: the hand presses down, the touch point swells, both settle back; over and over
// until a touch on the overlay or the controller finishes it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/tutorials/TutorialBase.h"

namespace Game::Scripts::Utilities::Tutorials {

class HoldTutorial final : public TutorialBase {
 public:
  static constexpr float PRESS_SCALE = 0.9f;
  static constexpr float SWELL_SCALE = 1.5f;
  static constexpr float PRESS_SECONDS = 0.9f;    // at speed 1
  static constexpr float RELEASE_SECONDS = 0.6f;  // at speed 1
  static constexpr float RELEASE_DELAY = 0.5f;    // not scaled by the speed

  // Authored.
  Engine::Handle<Engine::SceneObject> HandImage;
  Engine::Handle<Engine::SceneObject> holdPoint;
  Engine::Vector3 _initialScale{1, 1, 1};

  Enums::TutorialType Type() const override { return Enums::TutorialType::Hold; }
  void Animate(const TutorialParams& tutorialParams) override;
  void OnPointerDown(const Engine::UI::PointerEventData& data) override;

  const Engine::SequenceHandle& Loop() const { return _loop; }

 protected:
  void OnDestroy() override { _loop.Kill(); }

 private:
  Engine::SequenceHandle _loop;
};

}  // namespace Game::Scripts::Utilities::Tutorials
