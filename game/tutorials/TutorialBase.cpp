#include "game/tutorials/TutorialBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Game::Scripts::Utilities::Tutorials {

void TutorialBase::Animate(const TutorialParams& tutorialParams) {
  IsCompleted = false;
  Owner().SetActive(true);
  if (!tutorialParams.text.empty())
    if (Engine::UI::Label* label = Text.Get()) label->text = tutorialParams.text;
  // A routine left from an earlier run would hide the overlay and call that run's completion.
  StopRoutine(_waiting);
  _waiting = StartRoutine(WaitForCompletion(tutorialParams.OnComplete()));
}

void TutorialBase::OnFinish() { IsCompleted = true; }

float TutorialBase::DurationScale(const TutorialParams& tutorialParams) {
  if (tutorialParams.animSpeedMultiplier > 0.0f) return 1.0f / tutorialParams.animSpeedMultiplier;
  Engine::Log::Warning("Tutorial: the animation speed multiplier must be above 0; playing at normal speed");
  return 1.0f;
}

Engine::Routine TutorialBase::WaitForCompletion(std::function<void()> onComplete) {
  auto completed = [this] { return IsCompleted; };
  co_await Engine::WaitUntil(completed);
  // Hiding stops this routine from waiting again, not from finishing this step.
  Owner().SetActive(false);
  if (onComplete) onComplete();
}

}  // namespace Game::Scripts::Utilities::Tutorials
