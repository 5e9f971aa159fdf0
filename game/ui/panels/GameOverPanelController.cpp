#include "game/ui/panels/GameOverPanelController.h"

#include "engine/core/Log.h"
#include "game/character/PlayerCharacterBehaviour.h"

namespace Game::Scripts::UI::Controllers {

void GameOverPanelController::OnMoneyCollected() {
  // The player character's inventory; without a character in the scene, the authored one it
  // would hand out.
  Vesk::InventoryModule::IHasInventory* owner = Behaviours::PlayerCharacterBehaviour::Instance();
  if (!owner) owner = playerInventory.get();
  if (!owner || !currency) {
    Engine::Log::Error("GameOverPanelController: no inventory or money item; the level's money was not added", &Owner());
    return;
  }
  owner->Inventory().Add(currency, Model().EarnedMoney);
}

void GameOverPanelController::OnMoneyAnimationEnded() { Close(); }

bool GameOverPanelController::IsOpen() const {
  const auto* v = View();
  return v && v->Opened() && !v->Animating();
}

}  // namespace Game::Scripts::UI::Controllers
