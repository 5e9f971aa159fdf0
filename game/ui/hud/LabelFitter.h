// Keeps a one-line label inside its rect: the authored font size while the text fits, smaller
// when it would not. Numbers grow with progress ("1234567$", "Level 2147483648"); a counter
// must not run into its coin or under the next pill at any value it can show.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"

namespace Game::Scripts::UI {

class LabelFitter final : public Engine::Component {
 public:
  // The label to fit, on this object; its rect's width is the room.
  Engine::Handle<Engine::UI::Label> label;
  // The size the text is drawn at while it fits; 0 takes the label's size when first fitted.
  float maxFontSize = 0;

  // The largest size up to `maxFontSize` at which `text` (outline included) fits in `width`.
  static float FittedFontSize(std::string_view text, float maxFontSize, float width, Engine::UI::FontStyle style,
                              float outlineWidth);
  // Fits the current text now.
  void Fit();

 protected:
  // After every frame's updates, so a text set this frame is drawn fitted.
  void OnAfterFrame() override;

 private:
  std::string _fittedText;
  float _fittedWidth = -1;
};

}  // namespace Game::Scripts::UI
