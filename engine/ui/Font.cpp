/*
 * Loads font files and answers metric, kerning and bitmap queries through stb_truetype, scaling
 * font units to the requested em size. The constructor does all the reading; when it fails, the
 * loaded flag stays false and the queries return empty or zero values instead of touching
 * stb_truetype. DecodeUtf8 stands apart and turns text into the codepoints these queries take.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace Engine::UI {

struct Font::Data {
  // `info` keeps a pointer into this buffer, so the bytes must stay in place, unchanged, as long
  // as the font is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool loaded = false;
};

const Font& Font::Get(FontStyle style) {
  static const Font regular(REGULAR_PATH);
  static const Font bold(BOLD_PATH);
  return style == FontStyle::Bold ? bold : regular;
}

Font::Font(const std::string& path) : _path(path), _data(std::make_unique<Data>()) {
  // One read of the whole file: a character iterator over a font of 700 KB costs milliseconds at
  // every start.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (in) {
    // The stream was opened at its end, so the position is the file size.
    const std::streamsize size = in.tellg();
    if (size > 0) {
      _data->bytes.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      // A short read empties the buffer, which makes the load fail below like a missing file.
      if (!in.read(reinterpret_cast<char*>(_data->bytes.data()), size)) _data->bytes.clear();
    }
  }
  const int offset = _data->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(_data->bytes.data(), 0);
  _data->loaded = offset >= 0 && stbtt_InitFont(&_data->info, _data->bytes.data(), offset) != 0;
  if (!_data->loaded) Log::Error("UI: the font file '" + path + "' could not be read; text in it is not drawn");
}

Font::~Font() = default;

bool Font::IsLoaded() const { return _data->loaded; }

FontMetrics Font::Metrics(float size) const {
  if (!_data->loaded) return {};
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&_data->info, &ascent, &descent, &lineGap);
  // Scales by the em square: with 2048 units per em and size 40, a value of 1024 becomes 20.
  const float s = stbtt_ScaleForMappingEmToPixels(&_data->info, size);
  return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s, static_cast<float>(lineGap) * s};
}

float Font::Advance(char32_t codepoint, float size) const {
  if (!_data->loaded) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&_data->info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&_data->info, size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  if (!_data->loaded) return 0;
  const int k = stbtt_GetCodepointKernAdvance(&_data->info, static_cast<int>(left), static_cast<int>(right));
  return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&_data->info, size);
}

bool Font::HasGlyph(char32_t codepoint) const {
  // Index 0 is the font's missing-glyph entry, so it counts as not found.
  return _data->loaded && stbtt_FindGlyphIndex(&_data->info, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float size) const {
  GlyphBitmap out;
  if (!_data->loaded) return out;
  const float s = stbtt_ScaleForMappingEmToPixels(&_data->info, size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&_data->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
  out.width = std::max(0, x1 - x0);
  out.height = std::max(0, y1 - y0);
  out.offsetX = x0;
  out.offsetY = y0;
  // A space has an empty box; it returns without pixels, and its width comes from Advance.
  if (out.width == 0 || out.height == 0) return out;
  out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  stbtt_MakeCodepointBitmap(&_data->info, out.pixels.data(), out.width, out.height, out.width, s, s,
                            static_cast<int>(codepoint));
  return out;
}

// The lead byte gives the sequence length and top bits, then each continuation byte adds six bits:
// E2 82 AC becomes 0x02, 0x82, 0x20AC.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    // A sequence cut off by the end of the text yields one U+FFFD and stops, so the loop below
    // cannot read past the buffer.
    if (end - p <= extra) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the byte that broke the sequence is read again: E2 41 42
      // gives U+FFFD, A, B.
      ++p;
      continue;
    }
    out.push_back(cp);
    p += extra + 1;
  }
  return out;
}

}  // namespace Engine::UI
