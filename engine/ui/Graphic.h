// Base of everything the UI draws (images, labels, blockers): a colour, whether the pointer can
// hit it, and how it turns into draw commands. Drawn in hierarchy order under its canvas.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

struct UiDrawList;
struct UiDrawState;
struct UiQuad;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Whether the pointer can hit it. A hit on any target counts as "over the UI" and stops the
  // press from reaching whatever lies beneath, handled or not.
  bool raycastTarget = true;

  // Multiplied into the colour; Selectable transitions own it (pressed and disabled looks).
  const Color& Tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  // colour x tint, alpha times the CanvasGroup alpha above.
  Color FinalColor(float groupAlpha) const;

  // The element as drawn (screen pixels), laying its canvas chain out first.
  Quad ScreenQuad() const;
  // Whether a screen point lies on it; assumes its canvas was laid out this frame.
  virtual bool HitTest(Vector2 screenPoint) const;
  // Draws where the enclosing mask is not (CutoutMaskImage).
  virtual bool IsCutout() const { return false; }
  // The quad that stands for this graphic as the shape of a Mask on its object.
  virtual UiQuad ShapeQuad(float groupAlpha) const;
  // Appends what this graphic draws, in the state the walk reached (masks, clip, alpha).
  virtual void AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const = 0;

  // What the canvas layout pass last saw this graphic show (a label's text, an image's sprite):
  // a change lays its canvas out again.
  const std::string& LaidOutContent() const { return _laidOutContent; }
  void SetLaidOutContent(const std::string& content) { _laidOutContent = content; }

 private:
  Color _tint{1, 1, 1, 1};
  std::string _laidOutContent;
};

}  // namespace Engine::UI
