/*
 * Shrinks a label's font until its text fits the width of its rect. OnAfterFrame compares the text
 * and width with those of the last fit and calls Fit only on a difference, so unchanged labels are
 * not measured again.
 */
#include "game/ui/hud/LabelFitter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace Game::Scripts::UI {

float LabelFitter::FittedFontSize(std::string_view text, float maxFontSize, float width, Engine::UI::FontStyle style,
                                  float outlineWidth) {
  if (text.empty() || maxFontSize <= 0) return maxFontSize;
  // The outline takes room on both sides: a width of 110 with an outline of 5 leaves 100. Text
  // measuring 200 at size 40 then starts from 40 * 100 / 200 * 0.99 = 19.8.
  const float room = width - 2.0f * std::max(outlineWidth, 0.0f);
  const float needed = Engine::UI::Label::MeasureWidth(text, maxFontSize, style);
  if (needed <= room) return maxFontSize;
  if (room <= 0) return 1.0f;
  // Advance widths scale with the size; the small margin absorbs rounding of the glyph metrics.
  float size = maxFontSize * room / needed * 0.99f;
  while (size > 1.0f && Engine::UI::Label::MeasureWidth(text, size, style) > room) size *= 0.97f;
  return std::max(size, 1.0f);
}

void LabelFitter::Fit() {
  Engine::UI::Label* l = label.Get();
  if (!l) l = Owner().GetComponent<Engine::UI::Label>();
  if (!l) return;
  // Remembered before fontSize is overwritten below; otherwise each fit would start from the last
  // shrunken size and the text could never grow back.
  if (maxFontSize <= 0) maxFontSize = l->fontSize;
  const auto* rect = Owner().GetComponent<Engine::UI::UiRect>();
  const float width = rect ? rect->Size().x : 0.0f;
  if (width <= 0) return;
  const float outline = l->outlineColor.a > 0 ? l->outlineWidth : 0.0f;
  l->fontSize = FittedFontSize(l->text, maxFontSize, width, l->fontStyle, outline);
  _fittedText = l->text;
  _fittedWidth = width;
}

void LabelFitter::OnAfterFrame() {
  const Engine::UI::Label* l = label.Get();
  if (!l) l = Owner().GetComponent<Engine::UI::Label>();
  const auto* rect = Owner().GetComponent<Engine::UI::UiRect>();
  if (!l || !rect) return;
  if (l->text != _fittedText || rect->Size().x != _fittedWidth) Fit();
}

}  // namespace Game::Scripts::UI
