/*
 * Passes the first Open to the base and ignores later ones.
 */
#include "game/ui/panels/SettingsPopupController.h"

namespace Game::Scripts::UI::Controllers {

void SettingsPopupController::Open() {
  if (_active) return;
  UiController::Open();
  _active = true;
}

}  // namespace Game::Scripts::UI::Controllers
