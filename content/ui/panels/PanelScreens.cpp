/*
 * Ties each panel's build function to an asset address made from its controller's class name, so
 * whoever asks for the screen needs only that name and not the builder; registration has to come
 * before the first request.
 */
#include "content/ui/panels/PanelScreens.h"

#include <string>

#include "engine/assets/Assets.h"
#include "game/ui/panels/GameOverPanelController.h"
#include "game/ui/panels/SettingsButtonController.h"
#include "game/ui/panels/SettingsPopupController.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace Content {

namespace {
void Register(const char* className, Engine::AssetFactory factory) {
  const std::string address = std::string("UI/") + className;
  // The first factory for an address stays in place. A repeated call finds the address taken and
  // leaves it alone, which makes RegisterPanelScreens repeatable.
  if (!Engine::AssetSystem::HasFactory(address)) Engine::AssetSystem::RegisterFactory(address, std::move(factory));
}
}  // namespace

void RegisterPanelScreens() {
  Register(UI::Controllers::UpgradeUiController::CLASS_NAME, &Panels::BuildUpgradePanel);
  Register(Game::Scripts::UI::Controllers::GameOverPanelController::CLASS_NAME, &Panels::BuildGameOverPanel);
  Register(Game::Scripts::UI::Controllers::SettingsButtonController::CLASS_NAME, &Panels::BuildSettingsButton);
  Register(Game::Scripts::UI::Controllers::SettingsPopupController::CLASS_NAME, &Panels::BuildSettingsPopup);
}

}  // namespace Content
