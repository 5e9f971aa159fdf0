#include "game/ui/UiController.h"

#include "modules/ui/UISystem.h"

namespace Game::Scripts::UI::Controllers {

void UiController::InitializeHud() {
  UiController* hud = Instance();
  if (!hud) return;
  Engine::Handle<UiController> guard(hud);
  Vesk::UIModule::UISystem::Mount<BipedDamageIndicatorController>([guard](BipedDamageIndicatorController& c) {
    if (UiController* live = guard.Get()) {
      c.Initialize();
      live->_bipedDamageIndicator = Engine::Handle<BipedDamageIndicatorController>(&c);
    }
  });
}

void UiController::ToggleBipedDamageIndicator(bool state) {
  BipedDamageIndicatorController* indicator = _bipedDamageIndicator.Get();
  if (!indicator) return;
  if (state) indicator->Open();
  else indicator->Close();
}

}  // namespace Game::Scripts::UI::Controllers
