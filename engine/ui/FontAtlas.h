// Glyph bitmaps baked on demand into atlas pages the renderer uploads as single-channel textures.
// A glyph is baked once per (style, pixel size, codepoint); pages fill with shelves of glyphs and
// a new page starts when one is full. Version() changes whenever pixels were added, so the
// renderer knows to re-upload. Shared by the whole process (glyphs do not depend on a World).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace Engine::UI {

class FontAtlas {
 public:
  static constexpr int ATLAS_PAGE_SIZE = 1024;
  static constexpr int MIN_PIXEL_SIZE = 6;
  static constexpr int MAX_PIXEL_SIZE = 200;  // larger text scales these up
  static constexpr int PADDING = 1;

  struct Glyph {
    int page = -1;          // -1: nothing to draw (a space, an unreadable font)
    Vector2 uvMin{0, 0};
    Vector2 uvMax{0, 0};
    Vector2 offset{0, 0};   // top left of the bitmap from the pen on the baseline, pixels, y down
    Vector2 size{0, 0};     // bitmap size in pixels
  };

  struct Page {
    int width = ATLAS_PAGE_SIZE;
    int height = ATLAS_PAGE_SIZE;
    std::vector<std::uint8_t> pixels;  // coverage, rows top first
    unsigned version = 0;
  };

  static FontAtlas& Shared();

  static int ClampPixelSize(float pixelSize);
  // Bakes the glyph on first use; pixelSize is clamped to the supported range.
  const Glyph& GetGlyph(FontStyle style, int pixelSize, char32_t codepoint);

  int PageCount() const { return static_cast<int>(_pages.size()); }
  const Page& GetPage(int index) const { return _pages.at(static_cast<size_t>(index)); }
  unsigned Version() const { return _version; }
  std::size_t GlyphCount() const { return _glyphs.size(); }
  // Forgets every glyph and page (the renderer must drop its textures).
  void Clear();

 private:
  Glyph Bake(FontStyle style, int pixelSize, char32_t codepoint);

  std::unordered_map<std::uint64_t, Glyph> _glyphs;
  std::vector<Page> _pages;
  int _shelfX = 0;
  int _shelfY = 0;
  int _shelfHeight = 0;
  unsigned _version = 0;
};

}  // namespace Engine::UI
