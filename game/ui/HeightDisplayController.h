// The height readout.
// FIXME: keeps the state its callers change, until its screen exists.
#pragma once

#include "modules/ui/UiControllerBase.h"

namespace UI::Controllers {

class HeightDisplayController final : public Vesk::UIModule::Controllers::UiController<> {
 public:
  static constexpr const char* CLASS_NAME = "HeightDisplayController";
  bool IsUpdating = false;
  void Initialize() override {}
  void Open() override { IsUpdating = true; }
  void Close() override { IsUpdating = false; }
  void UpdateHeight(float heightValue) {
    if (IsUpdating) _shown = heightValue;
  }
  float Shown() const { return _shown; }

 private:
  float _shown = 0;
};

}  // namespace UI::Controllers
