/*
 * Places one marker per given point and starts its pulses. Animate checks the parameter type and
 * hands over to Init, which fills `hints`; Dispose later walks that list to stop the pulses.
 */
#include "game/tutorials/HintTutorial.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Game::Scripts::Utilities::Tutorials {

void HintTutorial::Animate(const TutorialParams& tutorialParams) {
  TutorialBase::Animate(tutorialParams);
  // The base type carries no points, so plain TutorialParams are logged as an error and the
  // tutorial finishes at once.
  if (const auto* hintParams = dynamic_cast<const HintTutorialParams*>(&tutorialParams)) {
    Init(*hintParams);
    return;
  }
  Engine::Log::Error(MISSING_POINTS, &Owner());
  OnFinish();
}

void HintTutorial::Init(const HintTutorialParams& hintParams) {
  hints.clear();
  auto& assets = Engine::AssetSystem::Of(Owner().GetWorld());
  for (const Engine::Vector3& point : hintParams.hintScreenPoints) {
    Engine::SceneObject* made = assets.Instantiate(_hintElementPrefab.address, &GetTransform());
    HintElement* element = made ? made->GetComponentInChildren<HintElement>(true) : nullptr;
    // A marker that cannot be made is skipped, so `hints` may be shorter than the list of points.
    if (!element) {
      if (made) Engine::Log::Error("Hint tutorial: the marker template has no HintElement", made);
      continue;
    }
    // First among the overlay's children: drawn beneath the overlay's own text and art.
    made->GetTransform().SetAsFirstSibling();
    made->GetTransform().SetLocalPosition(point);
    element->Init(true, true, hintParams.animSpeedMultiplier);
    hints.emplace_back(element);
  }
}

void HintTutorial::OnFinish() {
  TutorialBase::OnFinish();
  Dispose();
}

void HintTutorial::Dispose() {
  // A handle whose marker has been destroyed yields null and is passed over.
  for (const auto& hint : hints)
    if (HintElement* element = hint.Get()) element->Dispose();
}

}  // namespace Game::Scripts::Utilities::Tutorials
