// A TrueType face (DejaVu Sans, regular and bold) loaded once per process: metrics for measuring
// and laying out text, and glyph rasterising for the atlas. Sizes are em sizes: a font size of 40
// maps the font's em square to 40 units (capitals come out about 29 tall).
//
// A font file that cannot be read is logged once; that style then measures as empty and draws
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

enum class FontStyle { Regular, Bold };

struct FontMetrics {
  float ascent = 0;   // above the baseline, positive
  float descent = 0;  // below the baseline, negative
  float lineGap = 0;
  float LineHeight() const { return ascent - descent + lineGap; }
};

// A glyph rendered to 8-bit coverage, with its placement relative to the pen on the baseline.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int offsetX = 0;  // left edge from the pen
  int offsetY = 0;  // top edge from the baseline, y down (negative above it)
  std::vector<std::uint8_t> pixels;  // rows top first
};

class Font {
 public:
  static constexpr const char* REGULAR_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* BOLD_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  static const Font& Get(FontStyle style);

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool IsLoaded() const;
  const std::string& Path() const { return _path; }
  FontMetrics Metrics(float size) const;
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t codepoint) const;
  GlyphBitmap Rasterize(char32_t codepoint, float size) const;

 private:
  struct Data;
  std::string _path;
  std::unique_ptr<Data> _data;
};

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace Engine::UI
