// The popup that shows the close-up camera's picture of the broken bone; it scales in and out.
#pragma once

#include "modules/ui/PopupView.h"

namespace UI::Controllers {
class DamagedBoneDisplayController;
}

namespace UI::Views {

class DamagedBoneDisplayView final : public Vesk::UIModule::Views::PopupView<Controllers::DamagedBoneDisplayController> {
 public:
  // Whether its content is shown (from the start of the opening to the end of the closing).
  bool IsOpen() const {
    const Engine::SceneObject* root = contentRoot.Get();
    return root ? root->ActiveSelf() : Opened();
  }
  void Bind() override {}
  void Unbind() override {}
};

}  // namespace UI::Views
