// An on/off control: each accepted click flips IsOn and raises OnValueChanged with the new state.
// The optional `graphic` (a check mark) is enabled exactly while the toggle is on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Graphic;

class Toggle final : public Selectable {
 public:
  Event<bool> OnValueChanged;
  Handle<Graphic> graphic;

  bool IsOn() const { return _isOn; }
  // Raises OnValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

 protected:
  void OnClicked() override { SetIsOn(!_isOn); }

 private:
  void ShowState();
  bool _isOn = false;
};

}  // namespace Engine::UI
