// The broken-bone close-up of the HUD: the damage close-up opens it when a bone is hit and closes
// it when the bone's close-up has finished.
#pragma once

#include "game/ui/hud/DamagedBoneDisplayView.h"
#include "modules/ui/UiController.h"

namespace UI::Controllers {

class DamagedBoneDisplayController final : public Vesk::UIModule::Controllers::UiController<Views::DamagedBoneDisplayView> {
 public:
  static constexpr const char* CLASS_NAME = "DamagedBoneDisplayController";
  bool IsOpen() const {
    const Views::DamagedBoneDisplayView* v = View();
    return v && v->IsOpen();
  }
};

}  // namespace UI::Controllers
