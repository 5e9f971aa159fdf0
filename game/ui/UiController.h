// The HUD controller (`UiController` of the game): mounts the HUD's elements and reaches them.
// FIXME: mounts only the body damage indicator until the HUD's screens exist.
#pragma once

#include "engine/core/Handle.h"
#include "game/frame/Singleton.h"
#include "game/ui/BipedDamageIndicatorController.h"

namespace Game::Scripts::UI::Controllers {

class UiController final : public Singleton<UiController> {
 public:
  // Does nothing when no HUD controller exists in the scene.
  static void InitializeHud();
  BipedDamageIndicatorController* BipedDamageIndicator() const { return _bipedDamageIndicator.Get(); }
  void ToggleBipedDamageIndicator(bool state);

 private:
  Engine::Handle<BipedDamageIndicatorController> _bipedDamageIndicator;
};

}  // namespace Game::Scripts::UI::Controllers
