// Base of the controls the player presses (Button, Toggle): the interactable flag, the pressed
// and disabled looks, and click handling. A control counts as interactable when its own flag and
// every CanvasGroup above allow it; a click on a control that is not is ignored.
//
// The look: ColorTint multiplies the target graphic's colour by normal, pressed or disabled
// colour (it owns that graphic's tint); Scale shrinks the control's object by pressedScale while
// it is held (don't tween that object's scale during a press).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

class Graphic;

enum class Transition { None, ColorTint, Scale };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  // Every accepted click of any control, raised just before the control acts on it.
  static inline StaticEvent<Selectable&> Clicked{};

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  // Graphic tinted by ColorTint; empty: the first graphic on this object.
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
  float pressedScale = 0.92f;

  bool IsInteractable() const;
  // Held down after a press that landed on it while interactable.
  bool IsPressed() const { return _pressed; }
  // Applies the look of the current state (the canvas layout pass calls it every frame).
  void UpdateVisual();

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 protected:
  // An accepted click (interactable at the moment of the click).
  virtual void OnClicked() = 0;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void Release();

  bool _pressed = false;
  Vector3 _restScale{1, 1, 1};
};

}  // namespace Engine::UI
