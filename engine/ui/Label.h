// A text label: UTF-8 text in DejaVu Sans (regular or bold), measured with the font's real
// metrics, wrapped at word boundaries to its rect's width, aligned within the rect, with an
// optional outline and drop shadow. Not a raycast target unless asked to be.
//
// Lengths (font size, outline width, shadow offset) are reference units; the glyphs are baked at
// the size they take on the screen, so text stays sharp at any canvas scale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vector2 pen{0, 0};   // the glyph's origin on the baseline, in the label's local space
  int line = 0;
};

struct TextLine {
  std::u32string text;
  float width = 0;     // advance width, trailing spaces excluded
  Vector2 origin{0, 0};  // start of the baseline, in the label's local space
};

// Local space: reference units, y up, relative to the label's pivot.
struct TextLayout {
  std::vector<TextLine> lines;
  std::vector<PlacedGlyph> glyphs;  // spaces excluded
  FontMetrics metrics;
  float lineHeight = 0;
  Vector2 size{0, 0};  // widest line x (ascent - descent + line steps)
};

class Label final : public Graphic {
 public:
  Label() { raycastTarget = false; }

  std::string text;
  float fontSize = 40.0f;
  FontStyle fontStyle = FontStyle::Regular;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;          // break lines that are wider than the rect
  float lineSpacing = 1.0f;  // multiplies the font's line height
  Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 2.0f;
  Color shadowColor{0, 0, 0, 0};   // alpha 0: no shadow
  Vector2 shadowOffset{3.0f, -3.0f};

  // The advance width of one line of text (kerning included).
  static float MeasureWidth(std::string_view text, float fontSize, FontStyle style = FontStyle::Regular);
  // Lines broken at '\n' and, with wrapWidth > 0, wherever a word would pass it. Line origins
  // are left-aligned from x 0 with the first baseline at y 0, going down.
  static TextLayout LayoutText(std::string_view text, float fontSize, FontStyle style, float lineSpacing,
                               float wrapWidth);

  // The size the text needs without wrapping (widest line, all lines' height).
  Vector2 PreferredSize() const;
  float PreferredWidth() const { return PreferredSize().x; }
  // The text placed in the label's rect by its alignment and wrapping.
  TextLayout Layout() const;

  void AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const override;
};

}  // namespace Engine::UI
