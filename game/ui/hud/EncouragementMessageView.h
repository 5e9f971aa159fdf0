// The plain view of the praise message: shown while the HUD has it open.
#pragma once

#include "modules/ui/UiView.h"

namespace UI::Controllers {
class EncouragementMessageController;
}

namespace UI::Views {

class EncouragementMessageView final : public Vesk::UIModule::Views::UiView<Controllers::EncouragementMessageController> {
 public:
  void Bind() override {}
  void Unbind() override {}
};

}  // namespace UI::Views
