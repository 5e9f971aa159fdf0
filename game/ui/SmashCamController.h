// The overlay shown during the replays.
// FIXME: keeps the state its callers change, until its screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class SmashCamController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "SmashCamController";
  void Initialize() override { _isOpen = false; }
  void Open() override { _isOpen = true; }
  void Close() override { _isOpen = false; }
  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
};

}  // namespace UI::Controllers
