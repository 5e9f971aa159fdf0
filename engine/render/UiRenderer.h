// Draws the UI draw list: procedural shapes and partial fills in the fragment shader, sprites,
// text from the font atlas pages, and masks through the stencil buffer (UiDrawList.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"

namespace Engine::UI {
struct UiDrawList;
struct UiDrawCommand;
}  // namespace Engine::UI

namespace Engine::Render {

// Consecutive commands that share their textures, clip and mask test go out in one draw call.
// The projection is y-down screen pixels, which flips the winding: no face culling.
struct SpriteTexture {
  unsigned texture = 0;  // 0: none (the plain shape is drawn)
  bool flipY = false;    // rendered images have their first row at the bottom
};

// Pixel rectangle of the framebuffer the UI covers (GL's origin, bottom left).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class UiRenderer {
 public:
  using SpriteResolver = std::function<SpriteTexture(const std::string& sprite)>;

  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string* error);
  // Draws `list` into the bound framebuffer over `viewport`; the list's screen size maps onto it.
  // Clears the stencil first when the list uses masks.
  void Draw(const UI::UiDrawList& list, const PixelRect& viewport, const SpriteResolver& sprites, RenderStats& stats);

 private:
  struct Vertex {
    float position[2];
    float uv[2];
    float texUv[2];
    float color[4];
    float size[2];
    float shape[4];  // shape, corner radius, ring thickness, mode
    float fill[4];   // method, amount, origin, clockwise
  };
  struct BatchState {
    int kind = 0;  // 0 draw, 1 begin mask, 2 end mask
    int stencil = 0;
    int stencilRef = 0;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
    unsigned sprite = 0;
    unsigned atlas = 0;
    bool writesColor = true;
    // Takes `o` into this batch when both can share one draw call.
    bool Join(const BatchState& o);
  };

  unsigned AtlasTexture(const UI::UiDrawList& list, int page);
  void AppendQuad(const UI::UiDrawCommand& command, const SpriteTexture& sprite);
  void AppendGlyphs(const UI::UiDrawList& list, const UI::UiDrawCommand& command);
  void Flush(const BatchState& state, const PixelRect& viewport, float screenHeight, RenderStats& stats);

  ShaderProgram _program;
  unsigned _vao = 0;
  unsigned _vertexBuffer = 0;
  unsigned _indexBuffer = 0;
  std::size_t _indexCapacity = 0;  // quads the index buffer holds
  unsigned _whiteTexture = 0;
  std::vector<unsigned> _atlasPages;
  std::vector<unsigned> _atlasVersions;
  std::vector<Vertex> _vertices;
};

}  // namespace Engine::Render
