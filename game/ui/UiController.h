// The HUD controller (`UiController` of the game): mounts the HUD's elements at start-up, keeps
// a reference to each, and shows or hides the always-visible group.
#pragma once

#include "engine/core/Handle.h"
#include "game/frame/Singleton.h"
#include "game/ui/BipedDamageIndicatorController.h"
#include "game/ui/HudSeams.h"

namespace Game::Scripts::Controllers {

class UiController final : public Singleton<UiController> {
 public:
  // Does nothing when no HUD controller exists in the scene.
  static void InitializeHud();
  void ToggleHud(bool toggle) { _hudShown = toggle; }
  bool HudShown() const { return _hudShown; }
  void ToggleBipedDamageIndicator(bool state);

  ::UI::Controllers::BipedDamageIndicatorController* BipedDamageIndicator() const { return _bipedDamageIndicator.Get(); }
  ::UI::Controllers::DamageFrameController* DamageFrame() const { return _damageFrame.Get(); }
  ::UI::Controllers::DamagedBoneDisplayController* DamagedBoneDisplay() const { return _damagedBoneDisplay.Get(); }
  ::UI::Controllers::EncouragementMessageController* EncouragementDisplay() const { return _encouragementDisplay.Get(); }
  ::UI::Controllers::UpgradeUiController* UpgradeDisplay() const { return _upgradeDisplay.Get(); }
  ::UI::Controllers::HeightDisplayController* HeightDisplay() const { return _heightDisplay.Get(); }

 private:
  template <class T>
  static void MountInto(Engine::Handle<T> UiController::*field, bool openAtMount);

  bool _hudShown = true;
  Engine::Handle<::UI::Controllers::BipedDamageIndicatorController> _bipedDamageIndicator;
  Engine::Handle<::UI::Controllers::DamageFrameController> _damageFrame;
  Engine::Handle<::UI::Controllers::DamagedBoneDisplayController> _damagedBoneDisplay;
  Engine::Handle<::UI::Controllers::EncouragementMessageController> _encouragementDisplay;
  Engine::Handle<::UI::Controllers::UpgradeUiController> _upgradeDisplay;
  Engine::Handle<::UI::Controllers::HeightDisplayController> _heightDisplay;
};

}  // namespace Game::Scripts::Controllers
