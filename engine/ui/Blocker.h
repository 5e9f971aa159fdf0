// A full-screen raycast target that swallows presses: while it is shown nothing beneath it (in
// its canvas's order and below) gets the pointer, and game code sees the pointer as over the UI.
// It covers the whole screen whatever its rect; a colour with alpha dims what lies beneath.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

class Blocker final : public Graphic, public IPointerDownHandler, public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  Blocker() { color = Color(0, 0, 0, 0); }

  // Raised at every press it swallows (a tap outside a popup, for example).
  Event<> Pressed;

  Quad FullScreenQuad() const;
  bool HitTest(Vector2 screenPoint) const override;
  UiQuad ShapeQuad(float groupAlpha) const override;
  void AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const override;

  void OnPointerDown(const PointerEventData& data) override { Pressed.Raise(); }
  void OnPointerUp(const PointerEventData& data) override {}
  void OnPointerClick(const PointerEventData& data) override {}
};

}  // namespace Engine::UI
