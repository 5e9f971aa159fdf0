/*
 * Mounts the HUD elements through the UI module and switches them on and off. MountInto hands the
 * module a callback that prepares the element and stores its handle in the given member. The
 * toggles work on those handles and skip a null one, so a toggle made before the mount completes
 * is not replayed later.
 */
#include "game/ui/hud/UiController.h"

#include "modules/ui/UISystem.h"

namespace Game::Scripts::Controllers {

template <class T>
void UiController::MountInto(Engine::Handle<T> UiController::*field, bool openAtMount) {
  // Held as a handle because the callback may find the controller gone; the element is then
  // neither initialised here nor stored.
  Engine::Handle<UiController> hud(Instance());
  Vesk::UIModule::UISystem::Mount<T>([hud, field, openAtMount](T& element) {
    UiController* live = hud.Get();
    if (!live) return;
    // The module has initialised it already; every element takes a second Initialize.
    element.Initialize();
    // Opening must follow Initialize, which may hide the element, as SmashCamController's does.
    if (openAtMount) element.Open();
    live->*field = Engine::Handle<T>(&element);
  });
}

void UiController::InitializeHud() {
  if (!Instance()) return;
  using namespace ::UI::Controllers;
  // The flag decides whether an element starts open; those passed false wait for a later Open.
  MountInto<MoneyIndicatorController>(&UiController::_moneyIndicator, true);
  MountInto<LevelIndicatorController>(&UiController::_levelIndicator, true);
  MountInto<SettingsButtonController>(&UiController::_settingsButton, true);
  MountInto<BipedDamageIndicatorController>(&UiController::_bipedDamageIndicator, false);
  MountInto<DamagedBoneDisplayController>(&UiController::_damagedBoneDisplay, false);
  MountInto<DamageFrameController>(&UiController::_damageFrame, true);
  MountInto<EncouragementMessageController>(&UiController::_encouragementDisplay, true);
  MountInto<UpgradeUiController>(&UiController::_upgradeDisplay, false);
  MountInto<HeightDisplayController>(&UiController::_heightDisplay, false);
}

void UiController::ToggleHud(bool toggle) {
  auto* money = _moneyIndicator.Get();
  auto* level = _levelIndicator.Get();
  auto* settings = _settingsButton.Get();
  if (toggle) {
    if (money) money->Open();
    if (level) level->Open();
    if (settings) settings->Open();
  } else {
    if (money) money->Close();
    if (level) level->Close();
    if (settings) settings->Close();
  }
}

void UiController::ToggleBipedDamageIndicator(bool state) {
  auto* indicator = _bipedDamageIndicator.Get();
  if (!indicator) return;
  if (state) indicator->Open();
  else indicator->Close();
}

}  // namespace Game::Scripts::Controllers
