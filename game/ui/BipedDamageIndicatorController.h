// The body damage silhouette of the HUD.
// FIXME: keeps its open state only, until the silhouette screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace Game::Scripts::UI::Controllers {

class BipedDamageIndicatorController final : public Vesk::UIModule::Controllers::UiController {
 public:
  static constexpr const char* CLASS_NAME = "BipedDamageIndicatorController";
  void Initialize() override {}
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

}  // namespace Game::Scripts::UI::Controllers
