/*
 * Turns pointer events into a held state and a look. A press on an interactable control sets
 * _pressed; Release, reached from both pointer up and disabling, clears it, and both changes end
 * in UpdateVisual. Clicks check interactability again and do not consult _pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && GroupStateOf(Owner()).interactable;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return Owner().GetComponent<Graphic>();
}

void Selectable::UpdateVisual() {
  if (transition != Transition::ColorTint) return;
  Graphic* target = Target();
  if (!target) return;
  // Disabled wins over pressed, so a control that stops being interactable while held takes
  // disabledColor at the next call.
  target->SetTint(!IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  // A repeated press must stop here, or _restScale would record the already shrunken scale.
  if (!IsInteractable() || _pressed) return;
  _pressed = true;
  if (transition == Transition::Scale) {
    Transform& t = GetTransform();
    _restScale = t.LocalScale();
    t.SetLocalScale(_restScale * pressedScale);
  }
  UpdateVisual();
}

void Selectable::OnPointerUp(const PointerEventData& data) { Release(); }

void Selectable::OnPointerClick(const PointerEventData& data) {
  if (!IsInteractable()) return;
  Clicked.Raise(*this);
  OnClicked();
}

void Selectable::OnDisable() { Release(); }

void Selectable::Release() {
  if (!_pressed) return;
  _pressed = false;
  if (transition == Transition::Scale) GetTransform().SetLocalScale(_restScale);
  UpdateVisual();
}

}  // namespace Engine::UI
