/*
 * Looks up an overlay by type, starts it and remembers it as the active one until it is stopped.
 * The active handle is what refuses a second Play; the overlay's own completion does not clear it.
 */
#include "game/tutorials/TutorialController.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Game::Scripts::Utilities::Tutorials {

void TutorialController::OnCreate() {
  if (!tutorialDictionary.empty() || !Engine::AssetSystem::HasFactory(OVERLAYS_ADDRESS)) return;
  Engine::SceneObject* overlays = Engine::AssetSystem::Of(Owner().GetWorld()).Instantiate(OVERLAYS_ADDRESS, &GetTransform());
  if (!overlays) return;
  // The first overlay found for a type is kept; try_emplace ignores later ones of the same type.
  for (TutorialBase* overlay : overlays->GetComponentsInChildren<TutorialBase>(true))
    tutorialDictionary.try_emplace(overlay->Type(), overlay);
}

void TutorialController::Play(const TutorialParams& tutorialParams) {
  if (_activeTutorial.Exists()) {
    Engine::Log::Error(ALREADY_RUNNING, &Owner());
    return;
  }
  auto it = tutorialDictionary.find(tutorialParams.type);
  // An entry whose overlay no longer exists is treated like a missing type.
  TutorialBase* overlay = it == tutorialDictionary.end() ? nullptr : it->second.Get();
  if (!overlay) {
    Engine::Log::Error("There is no tutorial of type " + std::to_string(static_cast<int>(tutorialParams.type)) + "!",
                       &Owner());
    return;
  }
  _activeTutorial = Engine::Handle<TutorialBase>(overlay);
  overlay->Animate(tutorialParams);
}

void TutorialController::StopActiveTutorial() {
  TutorialBase* active = _activeTutorial.Get();
  if (!active) {
    Engine::Log::Warning(NOTHING_ACTIVE, &Owner());
    return;
  }
  // The base OnFinish only sets a flag. The overlay hides and calls its completion when its
  // routine next checks, and by then the handle below is empty, so that completion can call Play.
  active->OnFinish();
  _activeTutorial.Reset();
}

Enums::TutorialType TutorialController::ActiveType() const {
  const TutorialBase* active = _activeTutorial.Get();
  return active ? active->Type() : Enums::TutorialType::None;
}

}  // namespace Game::Scripts::Utilities::Tutorials
