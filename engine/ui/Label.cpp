/*
 * Breaks text into lines, places its glyphs and emits them as textured quads. LayoutText splits at
 * newlines, wraps through BreakParagraph and sets pens relative to the first baseline, y up;
 * Layout shifts that result into the object's rect; AppendDrawCommands bakes glyphs through
 * FontAtlas and adds a quad per visible glyph and pass. Width and LayoutText must add advances and
 * kerning the same way, or wrapping and alignment no longer match the drawn glyphs.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace Engine::UI {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Kerning is added only between neighbours; trailing spaces count towards the width.
float Width(const Font& font, std::u32string_view text, float size) {
  float w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    w += font.Advance(text[i], size);
    if (i + 1 < text.size()) w += font.Kerning(text[i], text[i + 1], size);
  }
  return w;
}

// The result is a view into the caller's text, so copy it before that text changes.
std::u32string_view TrimTrailing(std::u32string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Greedy breaking: whole words while they fit, a word wider than the line by characters.
void BreakParagraph(const Font& font, std::u32string_view para, float size, float wrapWidth,
                    std::vector<std::u32string>& out) {
  // A wrap width of zero or less turns wrapping off. The 1e-3 absorbs float rounding, so text
  // exactly as wide as the line stays whole. An empty paragraph leaves here as one empty line,
  // which keeps blank lines.
  if (wrapWidth <= 0 || Width(font, para, size) <= wrapWidth + 1e-3f) {
    out.emplace_back(para);
    return;
  }
  std::u32string line;
  bool wrapped = false;
  size_t i = 0;
  while (i < para.size()) {
    // Next token: a run of spaces or a word.
    size_t j = i;
    const bool space = IsSpace(para[i]);
    while (j < para.size() && IsSpace(para[j]) == space) ++j;
    const std::u32string_view token = para.substr(i, j - i);
    i = j;
    if (space) {
      if (!line.empty() || !wrapped) line += token;  // a wrapped line starts at its word
      continue;
    }
    // With characters 10 wide, no kerning and a wrap width of 50, "aa bb cc" grows to "aa bb"
    // (50); adding "cc" would need 80, so "aa bb" is emitted and "cc" starts the next line.
    std::u32string candidate = line + std::u32string(token);
    if (Width(font, candidate, size) <= wrapWidth + 1e-3f) {
      line = std::move(candidate);
      continue;
    }
    if (!TrimTrailing(line).empty()) {
      out.emplace_back(TrimTrailing(line));
      line.clear();
    }
    wrapped = true;
    // The word alone: if it still does not fit, break it by characters.
    std::u32string word(token);
    while (!word.empty() && Width(font, word, size) > wrapWidth + 1e-3f) {
      // Starting at one emits a character even when it is wider than the line; otherwise the loop
      // would never end.
      size_t fit = 1;
      while (fit < word.size() && Width(font, std::u32string_view(word).substr(0, fit + 1), size) <= wrapWidth + 1e-3f)
        ++fit;
      out.push_back(word.substr(0, fit));
      word.erase(0, fit);
    }
    // The remainder stays open so later words can join it: 12 characters at 5 per line leave 2
    // here.
    line = std::move(word);
  }
  // Leftover spaces make no line of their own, but `out` never ends up empty, which LayoutText
  // relies on.
  if (!TrimTrailing(line).empty() || out.empty()) out.emplace_back(TrimTrailing(line));
}

// 0 is left, 1 centre, 2 right.
int Column(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: return 0;
    case TextAlignment::Top: case TextAlignment::Center: case TextAlignment::Bottom: return 1;
    default: return 2;
  }
}

// 0 is top, 1 middle, 2 bottom.
int Row(TextAlignment a) {
  switch (a) {
    case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: return 0;
    case TextAlignment::Left: case TextAlignment::Center: case TextAlignment::Right: return 1;
    default: return 2;
  }
}

}  // namespace

float Label::MeasureWidth(std::string_view text, float fontSize, FontStyle style) {
  return Width(Font::Get(style), DecodeUtf8(std::string(text)), fontSize);
}

TextLayout Label::LayoutText(std::string_view text, float fontSize, FontStyle style, float lineSpacing,
                             float wrapWidth) {
  const Font& font = Font::Get(style);
  TextLayout layout;
  layout.metrics = font.Metrics(fontSize);
  layout.lineHeight = layout.metrics.LineHeight() * lineSpacing;

  const std::u32string all = DecodeUtf8(std::string(text));
  std::vector<std::u32string> lines;
  std::u32string_view rest(all);
  for (;;) {
    const size_t nl = rest.find(U'\n');
    // Without a newline, nl is npos and substr takes the whole rest. Text ending in a newline gets
    // a final empty line.
    BreakParagraph(font, rest.substr(0, nl), fontSize, wrapWidth, lines);
    if (nl == std::u32string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }

  float widest = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    TextLine line;
    line.text = lines[l];
    line.origin = Vector2(0, -static_cast<float>(l) * layout.lineHeight);
    float x = 0;
    for (size_t i = 0; i < line.text.size(); ++i) {
      const char32_t c = line.text[i];
      // Spaces get no glyph but still move the pen below.
      if (!IsSpace(c)) layout.glyphs.push_back({c, Vector2(x, line.origin.y), static_cast<int>(l)});
      x += font.Advance(c, fontSize);
      if (i + 1 < line.text.size()) x += font.Kerning(c, line.text[i + 1], fontSize);
    }
    // Trailing spaces are left out, so centring and right alignment go by the visible text.
    line.width = Width(font, TrimTrailing(line.text), fontSize);
    widest = std::max(widest, line.width);
    layout.lines.push_back(std::move(line));
  }
  // Line gap and spacing count only between lines: ascent 30, descent -10 and line height 48 over
  // three lines give 40 + 96 = 136.
  const float steps = static_cast<float>(layout.lines.size() - 1) * layout.lineHeight;
  layout.size = Vector2(widest, layout.metrics.ascent - layout.metrics.descent + steps);
  return layout;
}

Vector2 Label::PreferredSize() const { return LayoutText(text, fontSize, fontStyle, lineSpacing, 0).size; }

TextLayout Label::Layout() const {
  const RectInfo info = RectInfoOf(Owner());
  // Corners relative to the pivot: size 200 x 100 with pivot (0.5, 0.5) spans (-100, -50) to (100,
  // 50).
  const Vector2 lo = -info.pivot * info.size;
  const Vector2 hi = lo + info.size;
  TextLayout layout = LayoutText(text, fontSize, fontStyle, lineSpacing, wrap ? info.size.x : 0.0f);

  // Vertical: the block (first ascent to last descent) against the rect's top, middle or bottom.
  const float blockHeight = layout.size.y;
  float blockTop = hi.y;
  // In that rect a block 40 high has its top at 20; with ascent 30 the first baseline is at -10.
  if (Row(alignment) == 1) blockTop = (lo.y + hi.y) * 0.5f + blockHeight * 0.5f;
  if (Row(alignment) == 2) blockTop = lo.y + blockHeight;
  const float firstBaseline = blockTop - layout.metrics.ascent;

  std::vector<float> shift(layout.lines.size());
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    TextLine& line = layout.lines[l];
    float x = lo.x;
    if (Column(alignment) == 1) x = (lo.x + hi.x) * 0.5f - line.width * 0.5f;
    if (Column(alignment) == 2) x = hi.x - line.width;
    line.origin += Vector2(x, firstBaseline);
    shift[l] = x;
  }
  // Each glyph moves by the shift of its own line, found through its line index.
  for (PlacedGlyph& g : layout.glyphs) g.pen += Vector2(shift[static_cast<size_t>(g.line)], firstBaseline);
  return layout;
}

void Label::AppendDrawCommands(UiDrawList& list, const UiDrawState& state) const {
  if (text.empty() || fontSize <= 0) return;
  const Color main = FinalColor(state.alpha);
  // Shadow and outline do not depend on the text colour's alpha, so a transparent text can still
  // draw them.
  if (main.a <= 0 && shadowColor.a <= 0 && outlineColor.a <= 0) return;
  const TextLayout layout = Layout();
  if (layout.glyphs.empty()) return;

  // Bake at the size the text takes on screen; k converts baked pixels back to reference units.
  const Canvas* canvas = CanvasOf(Owner());
  const float screenScale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Font size 40 at scale 2 bakes at 80, so k is 0.5; size 150 would need 300, is clamped to 200
  // and gets k 0.75.
  const int bakedSize = FontAtlas::ClampPixelSize(fontSize * screenScale);
  const float k = fontSize / static_cast<float>(bakedSize);
  FontAtlas& atlas = FontAtlas::Shared();
  const Transform& t = GetTransform();
  const auto toScreen = [&](float x, float y) {
    const Vector3 p = t.TransformPoint(Vector3(x, y, 0));
    return Vector2(p.x, p.y);
  };

  // Passes beneath the text first: shadow, then the outline as eight offset copies.
  struct Pass {
    Vector2 offset;
    Color color;
  };
  std::vector<Pass> passes;
  // The passes beneath fade with the tint and the groups, but not with the label's own colour.
  const float tintAlpha = Tint().a * state.alpha;
  if (shadowColor.a > 0)
    passes.push_back({shadowOffset, Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * tintAlpha)});
  if (outlineColor.a > 0 && outlineWidth > 0) {
    // The diagonal copies use w times cos 45°, so all eight lie at the same distance from the
    // text.
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Color c(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * tintAlpha);
    for (Vector2 o : {Vector2(w, 0), Vector2(-w, 0), Vector2(0, w), Vector2(0, -w), Vector2(d, d), Vector2(-d, d),
                      Vector2(d, -d), Vector2(-d, -d)})
      passes.push_back({o, c});
  }
  if (main.a > 0) passes.push_back({Vector2(0, 0), main});

  std::vector<UiGlyph> glyphs;
  std::vector<int> pages;
  for (const Pass& pass : passes) {
    for (const PlacedGlyph& placed : layout.glyphs) {
      const FontAtlas::Glyph& g = atlas.GetGlyph(fontStyle, bakedSize, placed.codepoint);
      if (g.page < 0) continue;
      const float left = placed.pen.x + pass.offset.x + g.offset.x * k;
      const float top = placed.pen.y + pass.offset.y - g.offset.y * k;  // offsets are y down
      const float right = left + g.size.x * k;
      const float bottom = top - g.size.y * k;
      UiGlyph out;
      out.quad = Quad{{toScreen(left, top), toScreen(right, top), toScreen(right, bottom), toScreen(left, bottom)}};
      out.uvMin = g.uvMin;
      out.uvMax = g.uvMax;
      out.color = pass.color;
      glyphs.push_back(out);
      // Kept parallel to `glyphs`: entry i is the atlas page of glyph i, so both must be pushed or
      // skipped together.
      pages.push_back(g.page);
    }
  }
  if (!glyphs.empty()) list.AddText(Owner(), state, pages, std::move(glyphs));
}

}  // namespace Engine::UI
