/*
 * Control runs from InitializeHud through one mount per element to a callback that prepares the
 * element and publishes it in the controller's matching handle. Until that callback has run, the
 * element's accessor returns null, so callers must check it.
 */
#include "game/ui/UiController.h"

#include "modules/ui/UISystem.h"

namespace Game::Scripts::Controllers {

template <class T>
void UiController::MountInto(Engine::Handle<T> UiController::*field, bool openAtMount) {
  Engine::Handle<UiController> hud(Instance());
  Vesk::UIModule::UISystem::Mount<T>([hud, field, openAtMount](T& element) {
    // The callback holds a handle rather than a pointer, so if the controller has gone by the time
    // an element arrives, nothing is written through a dead object.
    UiController* live = hud.Get();
    if (!live) return;
    element.Initialize();
    if (openAtMount) element.Open();
    // Stored last, so the accessors hand out the element only after it has been initialized and,
    // if asked, opened.
    live->*field = Engine::Handle<T>(&element);
  });
}

void UiController::InitializeHud() {
  if (!Instance()) return;
  using namespace ::UI::Controllers;
  MountInto<BipedDamageIndicatorController>(&UiController::_bipedDamageIndicator, false);
  MountInto<DamagedBoneDisplayController>(&UiController::_damagedBoneDisplay, false);
  MountInto<DamageFrameController>(&UiController::_damageFrame, true);
  MountInto<EncouragementMessageController>(&UiController::_encouragementDisplay, true);
  MountInto<UpgradeUiController>(&UiController::_upgradeDisplay, false);
  MountInto<HeightDisplayController>(&UiController::_heightDisplay, false);
}

void UiController::ToggleBipedDamageIndicator(bool state) {
  auto* indicator = _bipedDamageIndicator.Get();
  if (!indicator) return;
  if (state) indicator->Open();
  else indicator->Close();
}

}  // namespace Game::Scripts::Controllers
