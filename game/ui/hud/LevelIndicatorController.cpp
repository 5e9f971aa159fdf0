/*
 * Keeps a label one ahead of the completed level count. Open subscribes to the count's event,
 * which hands each new value to UpdateLevelText; Close and OnDestroy drop the subscription, since
 * its handler holds a bare pointer to this controller.
 */
#include "game/ui/hud/LevelIndicatorController.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "game/frame/GameController.h"

namespace UI::Controllers {

using Game::Scripts::Controllers::GameController;

void LevelIndicatorController::Open() {
  Owner().SetActive(true);
  Unsubscribe();
  _countSubscription = Engine::ScopedSubscription::To(
      GameController::CompletedLevelCountChanged,
      [this](int completedLevelCount) { UpdateLevelText(completedLevelCount); });
}

void LevelIndicatorController::Close() {
  Unsubscribe();
  Owner().SetActive(false);
}

void LevelIndicatorController::UpdateLevelText() { UpdateLevelText(GameController::CompletedLevelCount()); }

// Widened before the addition, so a count of 2147483647 shows as 2147483648 instead of overflowing
// int.
void LevelIndicatorController::UpdateLevelText(int completedLevelCount) {
  if (Engine::UI::Label* label = levelText.Get())
    label->text = fmt::format(fmt::runtime(LEVEL_FORMAT), static_cast<long long>(completedLevelCount) + 1);
}

void LevelIndicatorController::Unsubscribe() {
  _countSubscription.Reset();
}

}  // namespace UI::Controllers
