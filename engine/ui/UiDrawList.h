// What the UI draws this frame, as plain data for the renderer: commands in draw order (later on
// top), each a quad, a run of glyphs from the font atlas, or the start or end of a mask.
// Coordinates are screen pixels, origin top left, y down. No graphics API appears here.
//
// Masks use the stencil buffer, nesting by depth:
//   BeginMask  draw `quad` where stencil == stencilRef - 1 and increment it there (colour only
//              when writesColor, i.e. the mask graphic is shown)
//   EndMask    draw the same quad where stencil == stencilRef and decrement it there
//   Quad/Text  test the stencil against stencilRef with `stencil` (Always: no test; Equal: only
//              inside the masks; NotEqual: everywhere except inside the innermost mask, for
//              CutoutMaskImage). When `clipped`, also scissor to `clip` (the intersection of the
//              enclosing masks' bounds; a cutout is scissored by the masks outside its own).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ImageShape.h"
#include "engine/ui/Rect.h"

namespace Engine {
class World;
}

namespace Engine::UI {

class FontAtlas;

enum class StencilTest { Always, Equal, NotEqual };

// A coloured area. The renderer draws the quad with uv (0,0) at corners[0] (top left) and (1,1)
// at corners[2], and evaluates shape and fill in those coordinates; lengths are screen pixels.
struct UiQuad {
  Quad quad;
  Color color{1, 1, 1, 1};  // straight alpha, tint and group alpha applied
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0.0f;
  float ringThickness = 0.0f;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  std::string sprite;  // empty: no texture
};

// One glyph: a quad textured from an atlas page (coverage in the page's single channel).
struct UiGlyph {
  Quad quad;
  Vector2 uvMin{0, 0};  // at corners[0]
  Vector2 uvMax{0, 0};  // at corners[2]
  Color color{1, 1, 1, 1};
};

struct UiDrawCommand {
  enum class Kind { Quad, Text, BeginMask, EndMask };
  Kind kind = Kind::Quad;
  Handle<SceneObject> source;  // the object that drew it
  int sortOrder = 0;           // of its canvas layer

  UiQuad quad;                 // Quad; the mask shape for BeginMask / EndMask
  int atlasPage = -1;          // Text: glyphs[firstGlyph, firstGlyph + glyphCount) on this page
  std::size_t firstGlyph = 0;
  std::size_t glyphCount = 0;

  bool clipped = false;
  Rect clip;
  StencilTest stencil = StencilTest::Always;
  int stencilRef = 0;
  bool writesColor = true;     // BeginMask / EndMask: whether the mask shape itself shows
};

// Where the walk is when a graphic draws: fade, clip and mask test for its commands.
struct UiDrawState {
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
  StencilTest stencil = StencilTest::Always;
  int stencilRef = 0;
  int sortOrder = 0;
};

struct UiDrawList {
  std::vector<UiDrawCommand> commands;
  std::vector<UiGlyph> glyphs;
  const FontAtlas* atlas = nullptr;  // pages the Text commands refer to
  int screenWidth = 0;
  int screenHeight = 0;

  void AddQuad(const SceneObject& source, const UiDrawState& state, UiQuad quad);
  // Appends glyphs; a Text command per run of glyphs on the same page.
  void AddText(const SceneObject& source, const UiDrawState& state, const std::vector<int>& pages,
               std::vector<UiGlyph> glyphs);
};

// Lays the canvases out and lists what every active canvas draws, bottom layer first.
UiDrawList BuildDrawList(World& world);

}  // namespace Engine::UI
