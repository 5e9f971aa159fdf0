// Text measured with the real DejaVu Sans metrics, wrapped and aligned in the label's rect, and
// drawn as glyph quads from the atlas.
#include "engine/ui/Label.h"

#include <numeric>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::UiWorld;

// DejaVu Sans: 2048 units per em, ascender 1901, descender -483; 'M' advances 1767, 'i' 569.
constexpr float EM_UNITS = 2048.0f;

// Widths follow from the font's own units: advance times size divided by 2048, so an 'M' at size
// 100 is 1767 * 100 / 2048, about 86.28 wide.
TEST(Label, MeasuresTextWithTheFontsRealMetrics) {
  EXPECT_NEAR(Label::MeasureWidth("M", 100), 1767 * 100 / EM_UNITS, 0.01f);
  EXPECT_NEAR(Label::MeasureWidth("Mi", 100), (1767 + 569) * 100 / EM_UNITS, 0.01f);
  EXPECT_LT(Label::MeasureWidth("AV", 100), Label::MeasureWidth("A", 100) + Label::MeasureWidth("V", 100));  // kerned
  // Width grows in proportion to the size, which rules out rounding each advance to whole pixels.
  EXPECT_NEAR(Label::MeasureWidth("Level 12", 80), 2 * Label::MeasureWidth("Level 12", 40), 0.01f);

  // Wider with every character, wider in bold.
  const float one = Label::MeasureWidth("Level 1", 40);
  const float ten = Label::MeasureWidth("Level 10", 40);
  const float hundred = Label::MeasureWidth("Level 100", 40);
  EXPECT_LT(one, ten);
  EXPECT_LT(ten, hundred);
  EXPECT_GT(Label::MeasureWidth("Level 1", 40, FontStyle::Bold), one);

  const FontMetrics m = Font::Get(FontStyle::Regular).Metrics(100);
  EXPECT_NEAR(m.ascent, 1901 * 100 / EM_UNITS, 0.01f);
  // The descent is negative, being measured upwards from the baseline, so a height is ascent minus
  // descent.
  EXPECT_NEAR(m.descent, -483 * 100 / EM_UNITS, 0.01f);

  // Beyond ASCII: UTF-8 is decoded, broken bytes read as the replacement character.
  EXPECT_EQ(DecodeUtf8("a\xC3\xBC\xE2\x82\xAC\xFF"), std::u32string(U"a\u00FC\u20AC\uFFFD"));
  EXPECT_GT(Label::MeasureWidth("\xE2\x82\xAC", 40), 10.0f);
}

TEST(Label, AlignsTheTextInItsRect) {
  UiWorld ui;
  UiRect& rect = ui.Element("Title", nullptr, {0.5f, 0.5f}, {600, 200});
  Label& label = rect.Owner().AddComponent<Label>();
  label.text = "Hi";
  label.fontSize = 40;
  // The expected places use the label's own measurements, so this test checks the alignment and
  // leaves the metrics to the test above.
  const float w = Label::MeasureWidth("Hi", 40);
  const FontMetrics m = Font::Get(FontStyle::Regular).Metrics(40);
  // At size 40 the ascent is about 37.13 and the descent about -9.43, which makes a block of about
  // 46.56.
  const float blockHeight = m.ascent - m.descent;

  struct Case {
    TextAlignment alignment;
    float x, baseline;  // in the label's local space: rect from (-300, -100) to (300, 100)
  };
  // The y axis points up. A top line has its baseline at 100 - 37.13 = 62.87, a middle one at
  // 23.28 - 37.13 = -13.85 and a bottom one at -100 + 9.43 = -90.57.
  const Case cases[] = {
      {TextAlignment::TopLeft, -300, 100 - m.ascent},
      {TextAlignment::Top, -w / 2, 100 - m.ascent},
      {TextAlignment::Right, 300 - w, blockHeight / 2 - m.ascent},
      {TextAlignment::Center, -w / 2, blockHeight / 2 - m.ascent},
      {TextAlignment::BottomLeft, -300, -100 - m.descent},
      {TextAlignment::BottomRight, 300 - w, -100 - m.descent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    label.alignment = c.alignment;
    const TextLayout layout = label.Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.lines[0].origin.x, c.x, 0.01f);
    EXPECT_NEAR(layout.lines[0].origin.y, c.baseline, 0.01f);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // The second glyph starts one advance of 'H' after the first.
    EXPECT_NEAR(layout.glyphs[1].pen.x - layout.glyphs[0].pen.x, Label::MeasureWidth("H", 40), 0.01f);
  }
}

TEST(Label, WrapsAtWordsWithinTheRectWidth) {
  const std::string text = "Tap the screen to jump and fly";
  const TextLayout wrapped = Label::LayoutText(text, 60, FontStyle::Regular, 1, 300);
  // A fatal check, because the second line is read by index further down.
  ASSERT_GE(wrapped.lines.size(), 3u);
  std::string rejoined;
  for (const TextLine& line : wrapped.lines) {
    EXPECT_LE(line.width, 300.0f);
    EXPECT_NE(line.text.front(), U' ');
    // The narrowing to char loses nothing here, since the sample text is plain ASCII.
    for (char32_t c : line.text) rejoined += static_cast<char>(c);
    rejoined += ' ';
  }
  // The loop adds a space after the last line as well, which the original text does not have.
  rejoined.pop_back();
  EXPECT_EQ(rejoined, text);  // every line break took the place of a single space
  // The first baseline is at 0 and later lines go down, so the second lies one line height below
  // it.
  EXPECT_NEAR(wrapped.lines[1].origin.y, -wrapped.lineHeight, 0.01f);

  // A width of 0 means no limit, so the same text stays on one line that is wider than 300.
  const TextLayout oneLine = Label::LayoutText(text, 60, FontStyle::Regular, 1, 0);
  ASSERT_EQ(oneLine.lines.size(), 1u);
  EXPECT_GT(oneLine.lines[0].width, 300.0f);

  // A word wider than the line is broken between characters.
  const TextLayout longWord = Label::LayoutText("Unbelievable", 80, FontStyle::Bold, 1, 200);
  ASSERT_GE(longWord.lines.size(), 2u);
  for (const TextLine& line : longWord.lines) EXPECT_LE(line.width, 200.0f);

  // Explicit breaks, empty lines kept; the height counts every line.
  const TextLayout breaks = Label::LayoutText("A\n\nB", 40, FontStyle::Regular, 1.5f, 0);
  ASSERT_EQ(breaks.lines.size(), 3u);
  EXPECT_TRUE(breaks.lines[1].text.empty());
  const FontMetrics m = breaks.metrics;
  // Three lines make two steps from baseline to baseline. The spacing of 1.5 stretches those steps
  // but not the ascent and descent at the two ends.
  EXPECT_NEAR(breaks.size.y, m.ascent - m.descent + 2 * 1.5f * m.LineHeight(), 0.01f);
}

TEST(Label, DrawsGlyphQuadsFromTheAtlasAtTheScreensScale) {
  // Builds a whole world for the given screen size, checks its draw list and returns the height of
  // the 'H' in screen pixels.
  const auto glyphHeights = [](int width, int height) {
    UiWorld ui(width, height);
    UiRect& rect = ui.Element("Score", nullptr, {0.5f, 0.5f}, {600, 200});
    Label& label = rect.Owner().AddComponent<Label>();
    label.text = "Hi";
    label.fontSize = 80;
    label.color = Color(1, 1, 0, 1);
    label.shadowColor = Color(0, 0, 0, 0.5f);
    const UiDrawList list = BuildDrawList(ui.world);
    EXPECT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(list.glyphs.size(), 4u);  // the shadow's two glyphs beneath the text's two
    // Glyphs are listed in drawing order: indices 0 and 1 are the shadow, 2 and 3 the text on top
    // of it.
    EXPECT_EQ(list.glyphs[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(list.glyphs[3].color, Color(1, 1, 0, 1));

    // Every glyph samples coverage that the atlas really baked.
    const FontAtlas::Page& page = list.atlas->GetPage(list.commands[0].atlasPage);
    for (const UiGlyph& g : list.glyphs) {
      // The texture coordinates are fractions of the page, so multiplying by its width and height
      // gives pixel bounds. The upper bounds are exclusive in the loop below.
      const int x0 = static_cast<int>(g.uvMin.x * static_cast<float>(page.width));
      const int y0 = static_cast<int>(g.uvMin.y * static_cast<float>(page.height));
      const int x1 = static_cast<int>(g.uvMax.x * static_cast<float>(page.width));
      const int y1 = static_cast<int>(g.uvMax.y * static_cast<float>(page.height));
      int covered = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += page.pixels[static_cast<size_t>(y * page.width + x)] > 128;
      // Counting only pixels above half coverage makes an empty or wrong area of the page fail.
      EXPECT_GT(covered, 10);
      EXPECT_TRUE(rect.ScreenRect().Contains(g.quad.Center()));
    }
    return list.glyphs[2].quad.Size().y;  // the 'H'
  };
  const float reference = glyphHeights(1080, 1920);
  // 1493 * 80 / 2048 is about 58.3 pixels. The tolerance leaves room for glyph bitmaps being made
  // of whole pixels.
  EXPECT_NEAR(reference, 1493 * 80 / EM_UNITS, 1.5f);  // DejaVu's capital height
  // Half the screen in both directions halves the text as well, to about 29 pixels.
  EXPECT_NEAR(glyphHeights(540, 960), reference / 2, 1.0f);
}

TEST(Label, OutlinesWithEightCopiesAndSkipsEmptyText) {
  UiWorld ui;
  Label& label = ui.Element("Name", nullptr, {0.5f, 0.5f}, {600, 200}).Owner().AddComponent<Label>();
  label.text = "Go";
  label.outlineColor = Color(0, 0, 0, 1);
  // Two letters, each drawn eight times for the outline and once for the text: 2 * 9 = 18.
  EXPECT_EQ(BuildDrawList(ui.world).glyphs.size(), 18u);
  label.text = " ";
  // The outline colour is still set, yet a lone space gives no command at all.
  EXPECT_TRUE(BuildDrawList(ui.world).commands.empty());
}

TEST(FontAtlas, BakesEachGlyphOncePerStyleAndSize) {
  // The atlas is shared by the whole process and may already hold glyphs from other tests, so
  // version and count are compared with values read here and not with fixed numbers.
  FontAtlas& atlas = FontAtlas::Shared();
  const FontAtlas::Glyph a = atlas.GetGlyph(FontStyle::Regular, 33, U'A');
  const unsigned version = atlas.Version();
  const std::size_t count = atlas.GlyphCount();
  // A page below 0 stands for a glyph without a picture, so the page has to be checked before it
  // is used.
  ASSERT_GE(a.page, 0);
  EXPECT_GT(a.size.x, 10);
  EXPECT_LT(a.offset.y, 0);  // its top lies above the baseline

  const FontAtlas::Glyph again = atlas.GetGlyph(FontStyle::Regular, 33, U'A');
  EXPECT_EQ(again.uvMin, a.uvMin);
  EXPECT_EQ(atlas.Version(), version);
  // The repeated request found the glyph already baked: same place, same version, and no new
  // entry.
  EXPECT_EQ(atlas.GlyphCount(), count);

  const FontAtlas::Glyph bold = atlas.GetGlyph(FontStyle::Bold, 33, U'A');
  EXPECT_NE(bold.uvMin, a.uvMin);
  EXPECT_GT(bold.size.x, a.size.x);
  // Holds only if nothing earlier in the process has baked the bold 'A' at size 33, because a
  // repeated request leaves the version alone.
  EXPECT_GT(atlas.Version(), version);
  EXPECT_EQ(atlas.GetGlyph(FontStyle::Regular, 33, U' ').page, -1);  // nothing to draw
}

TEST(Font, ReportsAFileItCannotReadAndMeasuresNothing) {
  // The capture must exist before the font is made, since the constructor is what reports the
  // error.
  ScopedLogCapture log;
  Font missing("/no/such/font.ttf");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_TRUE(log.Sink().Contains("/no/such/font.ttf", LogSeverity::Error));
  // A font that failed to load can still be asked: it answers with a zero advance and an empty
  // picture.
  EXPECT_EQ(missing.Advance(U'A', 40), 0.0f);
  EXPECT_EQ(missing.Rasterize(U'A', 40).width, 0);
}

}  // namespace
}  // namespace Engine::UI
