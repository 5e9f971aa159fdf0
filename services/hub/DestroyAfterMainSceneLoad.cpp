#include "services/hub/DestroyAfterMainSceneLoad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "services/hub/OstravaneInitializer.h"

namespace Tarnwick::Ostravane::Production {

void DestroyAfterMainSceneLoad::OnCreate() {
  // Created after the announcement, the handler runs at once and the disable below wins: such a
  // late object is never removed, as the service layer always behaved.
  _mainSceneLoaded = OstravaneInitializer::MainSceneLoaded.Subscribe([this] { SetEnabled(true); });
  SetEnabled(false);
}

void DestroyAfterMainSceneLoad::OnFirstFrame() { StartRoutine(DestroyAtEndOfFrame()); }

Engine::Routine DestroyAfterMainSceneLoad::DestroyAtEndOfFrame() {
  co_await Engine::EndOfFrame();
  Owner().GetWorld().Destroy(Owner());
}

void DestroyAfterMainSceneLoad::OnDestroy() { OstravaneInitializer::MainSceneLoaded.Unsubscribe(_mainSceneLoaded); }

}  // namespace Tarnwick::Ostravane::Production
