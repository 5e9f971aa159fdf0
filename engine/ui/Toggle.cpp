/*
 * Keeps the toggle's state and its graphic in step, notifying listeners last.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool on) {
  // Ends the recursion when a handler sets the same value again.
  if (_isOn == on) return;
  _isOn = on;
  ShowState();
  OnValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace Engine::UI
