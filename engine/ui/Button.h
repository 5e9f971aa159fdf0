// A pressable control: raises OnClick when a press that began on it ends on it while it is
// interactable.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button final : public Selectable {
 public:
  Event<> OnClick;

 protected:
  void OnClicked() override { OnClick.Raise(); }
};

}  // namespace Engine::UI
