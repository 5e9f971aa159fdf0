/*
 * Turns glyph requests into placed rectangles on shared coverage pages. A request is looked up by
 * a packed key; a miss rasterises the glyph, copies its pixels at the shelf cursor and caches the
 * resulting record. The cursor describes only the last page, so earlier pages are never revisited,
 * and clearing must reset it together with the pages.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::UI {

FontAtlas& FontAtlas::Shared() {
  static FontAtlas atlas;
  return atlas;
}

int FontAtlas::ClampPixelSize(float pixelSize) {
  if (!std::isfinite(pixelSize)) return MIN_PIXEL_SIZE;
  return std::clamp(static_cast<int>(std::lround(pixelSize)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
}

// The size is clamped before the key is built, so 500 and 200 share one entry. The reference stays
// valid as more glyphs are added, since unordered_map never moves its elements, but Clear()
// invalidates it.
const FontAtlas::Glyph& FontAtlas::GetGlyph(FontStyle style, int pixelSize, char32_t codepoint) {
  pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
  // Codepoint in bits 0-23, size from 24, style from 40: style 1, size 40 and 'A' give
  // 0x10028000041.
  const std::uint64_t key = (static_cast<std::uint64_t>(style) << 40) |
                            (static_cast<std::uint64_t>(pixelSize) << 24) | (codepoint & 0xFFFFFFu);
  auto it = _glyphs.find(key);
  if (it == _glyphs.end()) it = _glyphs.emplace(key, Bake(style, pixelSize, codepoint)).first;
  return it->second;
}

FontAtlas::Glyph FontAtlas::Bake(FontStyle style, int pixelSize, char32_t codepoint) {
  Glyph glyph;
  const GlyphBitmap bitmap = Font::Get(style).Rasterize(codepoint, static_cast<float>(pixelSize));
  glyph.offset = Vector2(static_cast<float>(bitmap.offsetX), static_cast<float>(bitmap.offsetY));
  glyph.size = Vector2(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
  // Empty bitmaps keep page -1 and are cached too, so they are not rasterised again.
  if (bitmap.width == 0 || bitmap.height == 0) return glyph;
  const int w = bitmap.width + PADDING;
  const int h = bitmap.height + PADDING;
  if (w > ATLAS_PAGE_SIZE || h > ATLAS_PAGE_SIZE) return glyph;  // cannot happen below MAX_PIXEL_SIZE

  // Shelf packing: left to right, a new shelf below when the row is full, a new page when the
  // page is.
  if (_pages.empty()) _pages.push_back(Page{});
  // With the cursor at 1000, a 30-pixel glyph needs 31 and would reach 1031, so it opens a new
  // shelf below the tallest glyph of this one.
  if (_shelfX + w > ATLAS_PAGE_SIZE) {
    _shelfX = 0;
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
  }
  if (_shelfY + h > ATLAS_PAGE_SIZE) {
    _pages.push_back(Page{});
    _shelfX = _shelfY = _shelfHeight = 0;
  }
  Page& page = _pages.back();
  if (page.pixels.empty()) page.pixels.assign(static_cast<size_t>(ATLAS_PAGE_SIZE) * ATLAS_PAGE_SIZE, 0);
  const int x = _shelfX + PADDING;
  const int y = _shelfY + PADDING;
  for (int row = 0; row < bitmap.height; ++row)
    std::memcpy(&page.pixels[static_cast<size_t>(y + row) * ATLAS_PAGE_SIZE + static_cast<size_t>(x)],
                &bitmap.pixels[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                static_cast<size_t>(bitmap.width));
  _shelfX += w;
  _shelfHeight = std::max(_shelfHeight, h);
  ++page.version;
  ++_version;

  glyph.page = static_cast<int>(_pages.size()) - 1;
  const float inv = 1.0f / static_cast<float>(ATLAS_PAGE_SIZE);
  glyph.uvMin = Vector2(static_cast<float>(x) * inv, static_cast<float>(y) * inv);
  glyph.uvMax = Vector2(static_cast<float>(x + bitmap.width) * inv, static_cast<float>(y + bitmap.height) * inv);
  return glyph;
}

void FontAtlas::Clear() {
  _glyphs.clear();
  _pages.clear();
  _shelfX = _shelfY = _shelfHeight = 0;
  // Counts on instead of restarting, so a previously read version no longer matches.
  ++_version;
}

}  // namespace Engine::UI
