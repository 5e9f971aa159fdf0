// The popup that shows the broken bone close up.
// FIXME: keeps the state its callers change, until its screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class DamagedBoneDisplayController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "DamagedBoneDisplayController";
  void Initialize() override {}
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

}  // namespace UI::Controllers
