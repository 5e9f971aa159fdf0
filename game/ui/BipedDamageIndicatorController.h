// The body damage silhouette of the HUD.
// FIXME: keeps its open state and the damaged parts only, until the silhouette screen exists.
#pragma once

#include <set>

#include "game/character/HumanBodyPart.h"
#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class BipedDamageIndicatorController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "BipedDamageIndicatorController";
  void Initialize() override {}
  void Open() override {
    if (_isOpen) return;
    _isOpen = true;
    _damaged.clear();
  }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }
  void SetDamaged(Game::Scripts::Enums::HumanBodyPart bone) { _damaged.insert(bone); }
  bool IsDamaged(Game::Scripts::Enums::HumanBodyPart bone) const { return _damaged.count(bone) > 0; }

 private:
  bool _isOpen = false;
  std::set<Game::Scripts::Enums::HumanBodyPart> _damaged;
};

}  // namespace UI::Controllers
