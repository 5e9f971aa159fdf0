// Base of the tutorial overlays: shows itself with an optional text, then waits (checking once a
// frame) until it is finished, hides itself and calls the caller's completion. The overlays of
// this game are not raycast targets, so the touch and drag handlers only run where a screen
// makes an overlay hittable; the tutorial controller finishes them otherwise.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandlers.h"
#include "game/tutorials/TutorialParams.h"
#include "game/tutorials/TutorialType.h"

namespace Game::Scripts::Utilities::Tutorials {

class TutorialBase : public Engine::Component, public Engine::UI::IPointerDownHandler, public Engine::UI::IDragHandler {
 public:
  Engine::Handle<Engine::UI::Label> Text;  // authored
  bool IsCompleted = false;

  // The tutorial type this overlay teaches.
  virtual Enums::TutorialType Type() const = 0;

  virtual void Animate(const TutorialParams& tutorialParams);
  virtual void OnFinish();
  void OnDrag(const Engine::UI::PointerEventData& data) override {}
  void OnPointerDown(const Engine::UI::PointerEventData& data) override {}

 protected:
  // 1 / animSpeedMultiplier; a multiplier that is not above 0 plays at normal speed (logged).
  static float DurationScale(const TutorialParams& tutorialParams);

 private:
  Engine::Routine WaitForCompletion(std::function<void()> onComplete);
  Engine::RoutineHandle _waiting;
};

}  // namespace Game::Scripts::Utilities::Tutorials
