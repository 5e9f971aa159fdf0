// The upgrade panel's view: shows and hides the row of upgrade buttons. The buttons talk to their
// controller directly, so there is nothing to bind.
#pragma once

#include "modules/ui/UiView.h"

namespace UI::Controllers {
class UpgradeUiController;
}

namespace UI::Views {

class UpgradeUiView final : public Vesk::UIModule::Views::UiView<::UI::Controllers::UpgradeUiController> {
 public:
  void Bind() override {}
  void Unbind() override {}
};

}  // namespace UI::Views
