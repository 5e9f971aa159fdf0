// The HUD controller (`UiController` of the game): mounts the HUD's elements at start-up, keeps
// a reference to each, and shows or hides the always-visible group (money, level, settings).
#pragma once

#include "engine/core/Handle.h"
#include "game/frame/Singleton.h"
#include "game/ui/hud/BipedDamageIndicatorController.h"
#include "game/ui/hud/DamageFrameController.h"
#include "game/ui/hud/DamagedBoneDisplayController.h"
#include "game/ui/hud/EncouragementMessageController.h"
#include "game/ui/hud/HeightDisplayController.h"
#include "game/ui/hud/LevelIndicatorController.h"
#include "game/ui/hud/MoneyIndicatorController.h"
#include "game/ui/panels/SettingsButtonController.h"
#include "game/ui/panels/UpgradeUiController.h"

namespace Game::Scripts::Controllers {

class UiController final : public Singleton<UiController> {
 public:
  using SettingsButtonController = ::Game::Scripts::UI::Controllers::SettingsButtonController;

  // Mounts the nine elements; does nothing when no HUD controller exists in the scene.
  static void InitializeHud();
  // Opens (true) or closes (false) the money counter, the level label and the settings button.
  void ToggleHud(bool toggle);
  void ToggleBipedDamageIndicator(bool state);

  // Each is null until the mount of its element has completed.
  ::UI::Controllers::MoneyIndicatorController* MoneyIndicator() const { return _moneyIndicator.Get(); }
  ::UI::Controllers::LevelIndicatorController* LevelIndicator() const { return _levelIndicator.Get(); }
  SettingsButtonController* SettingsButton() const { return _settingsButton.Get(); }
  ::UI::Controllers::DamageFrameController* DamageFrame() const { return _damageFrame.Get(); }
  ::UI::Controllers::DamagedBoneDisplayController* DamagedBoneDisplay() const { return _damagedBoneDisplay.Get(); }
  ::UI::Controllers::BipedDamageIndicatorController* BipedDamageIndicator() const { return _bipedDamageIndicator.Get(); }
  ::UI::Controllers::EncouragementMessageController* EncouragementDisplay() const { return _encouragementDisplay.Get(); }
  ::UI::Controllers::UpgradeUiController* UpgradeDisplay() const { return _upgradeDisplay.Get(); }
  ::UI::Controllers::HeightDisplayController* HeightDisplay() const { return _heightDisplay.Get(); }

 private:
  template <class T>
  static void MountInto(Engine::Handle<T> UiController::*field, bool openAtMount);

  Engine::Handle<::UI::Controllers::DamageFrameController> _damageFrame;
  Engine::Handle<::UI::Controllers::MoneyIndicatorController> _moneyIndicator;
  Engine::Handle<::UI::Controllers::LevelIndicatorController> _levelIndicator;
  Engine::Handle<SettingsButtonController> _settingsButton;
  Engine::Handle<::UI::Controllers::DamagedBoneDisplayController> _damagedBoneDisplay;
  Engine::Handle<::UI::Controllers::BipedDamageIndicatorController> _bipedDamageIndicator;
  Engine::Handle<::UI::Controllers::EncouragementMessageController> _encouragementDisplay;
  Engine::Handle<::UI::Controllers::UpgradeUiController> _upgradeDisplay;
  Engine::Handle<::UI::Controllers::HeightDisplayController> _heightDisplay;
};

}  // namespace Game::Scripts::Controllers
