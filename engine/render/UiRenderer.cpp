/*
 * Turns a UI draw list into OpenGL draw calls, merging neighbouring commands where it can. Draw
 * derives a BatchState from each command and appends its quads to the shared _vertices. While Join
 * accepts the next state the batch grows; otherwise Flush uploads and draws what has gathered,
 * then empties the vector. Mask steps go out alone, since they change the stencil that later
 * commands test. Init has to succeed before the first Draw, and the GL context must be current
 * throughout, for the destructor too.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Gl.h"
#include "engine/render/Shaders.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::Render {

namespace {

// The same numbers as in BatchState::kind, whose default of 0 leaves a state as an ordinary draw.
constexpr int KIND_DRAW = 0;
constexpr int KIND_BEGIN_MASK = 1;
constexpr int KIND_END_MASK = 2;

// Vertex attributes are floats here, so the enum travels to the shader as its number; renumbering
// FillOrigin changes what the shader receives.
float FillOriginValue(UI::FillOrigin origin) { return static_cast<float>(static_cast<int>(origin)); }

}  // namespace

// Compares what Flush turns into GL state; the rectangles count only when both sides are clipped.
// A refusal leaves this batch untouched, so the caller can still flush it. Success may fill in a
// missing texture: a batch with sprite 0 and atlas 7 that takes in sprite 3 and atlas 0 holds 3
// and 7 afterwards, and then refuses sprite 5.
bool UiRenderer::BatchState::Join(const BatchState& o) {
  const bool sameTest = kind == o.kind && stencil == o.stencil && stencilRef == o.stencilRef && clipped == o.clipped &&
                        (!clipped || (clip[0] == o.clip[0] && clip[1] == o.clip[1] && clip[2] == o.clip[2] &&
                                      clip[3] == o.clip[3])) &&
                        writesColor == o.writesColor;
  // A quad without a sprite samples nothing, and only glyphs read the atlas: either binding may
  // be taken over by a later command.
  if (!sameTest || (sprite && o.sprite && sprite != o.sprite) || (atlas && o.atlas && atlas != o.atlas)) return false;
  if (!sprite) sprite = o.sprite;
  if (!atlas) atlas = o.atlas;
  return true;
}

// GL ignores the name 0 when deleting, so this also holds after Init stopped at the shader, and
// for atlas pages that were given a slot but never a texture.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_vertexBuffer);
  glDeleteBuffers(1, &_indexBuffer);
  glDeleteTextures(1, &_whiteTexture);
  if (!_atlasPages.empty()) glDeleteTextures(static_cast<GLsizei>(_atlasPages.size()), _atlasPages.data());
}

// The program is built first, so a failure returns before any buffer or texture is made.
bool UiRenderer::Init(std::string* error) {
  if (!_program.Build("ui", Shaders::UI_VERTEX, Shaders::UI_FRAGMENT)) {
    if (error) *error = "the UI shader does not build (see the log)";
    return false;
  }
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glBindVertexArray(_vao);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this binding has to
  // come before the loop below.
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  struct Attribute {
    GLuint index;
    GLint size;
    std::size_t offset;
  };
  // The indices must match the input locations of UI_VERTEX. Vertex is 20 floats, so the offsets
  // run 0, 8, 16, 24, 40, 48, 64 with a stride of 80 bytes.
  const Attribute attributes[] = {
      {0, 2, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)},    {2, 2, offsetof(Vertex, texUv)},
      {3, 4, offsetof(Vertex, color)},    {4, 2, offsetof(Vertex, size)},  {5, 4, offsetof(Vertex, shape)},
      {6, 4, offsetof(Vertex, fill)},
  };
  for (const Attribute& a : attributes) {
    glEnableVertexAttribArray(a.index);
    glVertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(a.offset));
  }
  // The vertex array remembers its element buffer, so this is bound while _vao is current and _vao
  // is released first afterwards.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBindVertexArray(0);

  // One white texel that Flush binds wherever a batch has no sprite or no atlas, so both samplers
  // have a texture to read.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, _whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Answers the GL texture of an atlas page, creating it on first use and uploading it again when
// the page's version has moved on. Returns 0 without an atlas or for a page out of range, and Draw
// then skips the text.
unsigned UiRenderer::AtlasTexture(const UI::UiDrawList& list, int page) {
  if (!list.atlas || page < 0 || page >= list.atlas->PageCount()) return 0;
  const auto index = static_cast<std::size_t>(page);
  if (_atlasPages.size() <= index) {
    // Asking for page 2 first makes three slots, but pages 0 and 1 keep the name 0 until they are
    // drawn. The version starts at the largest unsigned value so that the first comparison leads
    // to an upload.
    _atlasPages.resize(index + 1, 0);
    _atlasVersions.resize(index + 1, ~0u);
  }
  const UI::FontAtlas::Page& source = list.atlas->GetPage(page);
  if (!_atlasPages[index]) {
    glGenTextures(1, &_atlasPages[index]);
    glBindTexture(GL_TEXTURE_2D, _atlasPages[index]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  if (_atlasVersions[index] != source.version) {
    glBindTexture(GL_TEXTURE_2D, _atlasPages[index]);
    // Rows are one byte per pixel and tightly packed. With the default alignment of 4, a page 5
    // pixels wide would be read as 8 bytes per row and come out skewed. The default is put back
    // after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, source.width, source.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 source.pixels.empty() ? nullptr : source.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _atlasVersions[index] = source.version;
  }
  return _atlasPages[index];
}

// Adds four vertices that differ only in position and coordinates; the rest is repeated so that it
// stays constant across the quad. Corners must run around the outline, because Flush joins them as
// 0-1-2 and 0-2-3.
void UiRenderer::AppendQuad(const UI::UiDrawCommand& command, const SpriteTexture& sprite) {
  const UI::UiQuad& q = command.quad;
  const Vector2 size = q.quad.Size();
  static const float UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const float mode = sprite.texture ? 1.0f : 0.0f;
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.position[0] = q.quad.corners[static_cast<std::size_t>(i)].x;
    v.position[1] = q.quad.corners[static_cast<std::size_t>(i)].y;
    v.uv[0] = UV[i][0];
    v.uv[1] = UV[i][1];
    v.texUv[0] = UV[i][0];
    // Only the texture coordinate is flipped. uv keeps its direction, so whatever is worked out
    // from it does not turn over with the image.
    v.texUv[1] = sprite.flipY ? 1.0f - UV[i][1] : UV[i][1];
    v.color[0] = q.color.r;
    v.color[1] = q.color.g;
    v.color[2] = q.color.b;
    v.color[3] = q.color.a;
    v.size[0] = size.x;
    v.size[1] = size.y;
    v.shape[0] = static_cast<float>(static_cast<int>(q.shape));
    v.shape[1] = q.cornerRadius;
    v.shape[2] = q.ringThickness;
    v.shape[3] = mode;
    v.fill[0] = static_cast<float>(static_cast<int>(q.fillMethod));
    v.fill[1] = std::clamp(q.fillAmount, 0.0f, 1.0f);
    v.fill[2] = FillOriginValue(q.fillOrigin);
    v.fill[3] = q.fillClockwise ? 1.0f : 0.0f;
    _vertices.push_back(v);
  }
}

void UiRenderer::AppendGlyphs(const UI::UiDrawList& list, const UI::UiDrawCommand& command) {
  // Cuts the range to the glyphs present: first 10 and count 5 in a list of 12 draws glyphs 10 and
  // 11, and a start past the end draws none.
  const std::size_t end = std::min(command.firstGlyph + command.glyphCount, list.glyphs.size());
  for (std::size_t g = command.firstGlyph; g < end; ++g) {
    const UI::UiGlyph& glyph = list.glyphs[g];
    const Vector2 tex[4] = {{glyph.uvMin.x, glyph.uvMin.y},
                            {glyph.uvMax.x, glyph.uvMin.y},
                            {glyph.uvMax.x, glyph.uvMax.y},
                            {glyph.uvMin.x, glyph.uvMax.y}};
    for (int i = 0; i < 4; ++i) {
      // Zeroed because glyphs leave uv, size and most of shape and fill unset, and these are
      // uploaded all the same.
      Vertex v{};
      v.position[0] = glyph.quad.corners[static_cast<std::size_t>(i)].x;
      v.position[1] = glyph.quad.corners[static_cast<std::size_t>(i)].y;
      v.texUv[0] = tex[i].x;
      v.texUv[1] = tex[i].y;
      v.color[0] = glyph.color.r;
      v.color[1] = glyph.color.g;
      v.color[2] = glyph.color.b;
      v.color[3] = glyph.color.a;
      // Mode 2 marks a glyph, beside 0 for a plain shape and 1 for a sprite. The fill amount below
      // is set to 1 because the zeroed vertex would otherwise carry an empty fill.
      v.shape[3] = 2.0f;
      v.fill[1] = 1.0f;
      _vertices.push_back(v);
    }
  }
}

// Draws the gathered vertices as one call under the given state and empties them. Relies on Draw
// having set the program, blending and scissor test. With nothing gathered, as after text without
// glyphs, it returns before touching any GL state.
void UiRenderer::Flush(const BatchState& state, const PixelRect& viewport, float screenHeight, RenderStats& stats) {
  if (_vertices.empty()) return;
  const std::size_t quads = _vertices.size() / 4;
  glBindVertexArray(_vao);
  // The index pattern is the same for every batch, so the buffer is rewritten only to grow,
  // doubling from 256: 300 quads make it 512. Quad 1 uses the indices 4, 5, 6, 4, 6, 7.
  if (quads > _indexCapacity) {
    std::size_t capacity = std::max<std::size_t>(256, _indexCapacity);
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t k = 0; k < capacity; ++k) indices.insert(indices.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k, 4 * k + 2, 4 * k + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    _indexCapacity = capacity;
  }
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  // Giving the buffer new storage each time lets the driver keep the old one for draws still in
  // flight instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);

  // Scissor: the clip when there is one, always within the viewport.
  int sx = viewport.x, sy = viewport.y, sw = viewport.width, sh = viewport.height;
  if (state.clipped) {
    // Clips are in list units with y down, the scissor in framebuffer pixels with y up. For a
    // viewport 960 high at the origin and a list 1920 high the scale is 0.5: a clip at y 100,
    // height 200, gives top 50 and bottom 150, so y0 is 810 and y1 is 910.
    const float scale = screenHeight > 0 ? static_cast<float>(viewport.height) / screenHeight : 1.0f;
    const int x0 = viewport.x + static_cast<int>(std::floor(static_cast<float>(state.clip[0]) * scale));
    const int x1 = viewport.x + static_cast<int>(std::ceil(static_cast<float>(state.clip[0] + state.clip[2]) * scale));
    const int top = static_cast<int>(std::floor(static_cast<float>(state.clip[1]) * scale));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(state.clip[1] + state.clip[3]) * scale));
    const int y0 = viewport.y + viewport.height - bottom;
    const int y1 = viewport.y + viewport.height - top;
    sx = std::max(sx, x0);
    sy = std::max(sy, y0);
    // Measured from the sx already moved in above. A clip wholly outside the viewport would give a
    // negative width, which glScissor rejects; 0 draws nothing.
    sw = std::max(0, std::min(viewport.x + viewport.width, x1) - sx);
    sh = std::max(0, std::min(viewport.y + viewport.height, y1) - sy);
  }
  glScissor(sx, sy, sw, sh);

  float discardBelow = 0.0f;
  if (state.kind == KIND_DRAW) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (state.stencil == static_cast<int>(UI::StencilTest::Always)) {
      glDisable(GL_STENCIL_TEST);
    } else {
      glEnable(GL_STENCIL_TEST);
      // Ordinary draws test the stencil but must not alter it, or later commands under the same
      // mask would be cut wrongly.
      glStencilMask(0x00);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glStencilFunc(state.stencil == static_cast<int>(UI::StencilTest::Equal) ? GL_EQUAL : GL_NOTEQUAL, state.stencilRef, 0xFF);
    }
  } else {
    // The mask shape counts where it is at least half covered.
    discardBelow = 0.5f;
    // Only the opening step shows the mask graphic; the closing one just takes its stencil back.
    const GLboolean color = state.kind == KIND_BEGIN_MASK && state.writesColor ? GL_TRUE : GL_FALSE;
    glColorMask(color, color, color, color);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    if (state.kind == KIND_BEGIN_MASK) {
      // stencilRef is the depth this mask opens, so only pixels at the depth below pass and are
      // raised. An outer mask with 1 turns 0 into 1; one nested in it with 2 turns 1 into 2, only
      // where the two overlap.
      glStencilFunc(GL_EQUAL, state.stencilRef - 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    } else {
      // Lowers the pixels at this depth by one, 2 back to 1 for a nested mask. The quad must cover
      // what the opening step covered, or raised pixels stay behind.
      glStencilFunc(GL_EQUAL, state.stencilRef, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    }
  }
  _program.Set("uDiscardBelow", discardBelow);
  glActiveTexture(GL_TEXTURE0);
  // Both units are bound anew for each batch, since AtlasTexture may have bound a page on the
  // active unit in between.
  glBindTexture(GL_TEXTURE_2D, state.sprite ? state.sprite : _whiteTexture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, state.atlas ? state.atlas : _whiteTexture);
  glActiveTexture(GL_TEXTURE0);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.uiQuads += static_cast<int>(quads);
  stats.triangles += static_cast<long long>(quads) * 2;
  _vertices.clear();
  // A mask step may have switched colour writes off, and that would also hold back later draws and
  // colour clears.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// On return blending, scissor and stencil tests are off and depth writes are on, but depth testing
// and face culling stay disabled; a later pass that needs them has to enable them.
void UiRenderer::Draw(const UI::UiDrawList& list, const PixelRect& viewport, const SpriteResolver& sprites,
                      RenderStats& stats) {
  if (list.commands.empty() || list.screenWidth <= 0 || list.screenHeight <= 0) return;
  const bool masks = std::any_of(list.commands.begin(), list.commands.end(),
                                 [](const UI::UiDrawCommand& c) { return c.kind == UI::UiDrawCommand::Kind::BeginMask; });
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  if (masks) {
    // glClear obeys the scissor and the stencil write mask, so both are set first; the clear then
    // reaches the whole viewport and nothing beyond it.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up properly in the target: a half transparent
  // quad over an empty pixel stores 0.5, where the colour factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _program.Use();
  _program.Set("uProjection", glm::ortho(0.0f, static_cast<float>(list.screenWidth),
                                         static_cast<float>(list.screenHeight), 0.0f, -1.0f, 1.0f));
  _program.Set("uSprite", 0);
  _program.Set("uAtlas", 1);
  const float screenHeight = static_cast<float>(list.screenHeight);

  BatchState current;
  bool open = false;
  for (const UI::UiDrawCommand& command : list.commands) {
    BatchState state;
    state.stencil = static_cast<int>(command.stencil);
    state.stencilRef = command.stencilRef;
    state.clipped = command.clipped;
    if (command.clipped) {
      // Rounds outwards so that no partly covered pixel is lost, taking the width from the rounded
      // edges: x 10.4 with width 5.2 spans 10 to 16, so 6.
      state.clip[0] = static_cast<int>(std::floor(command.clip.x));
      state.clip[1] = static_cast<int>(std::floor(command.clip.y));
      state.clip[2] = static_cast<int>(std::ceil(command.clip.x + command.clip.width)) - state.clip[0];
      state.clip[3] = static_cast<int>(std::ceil(command.clip.y + command.clip.height)) - state.clip[1];
    }
    SpriteTexture sprite;
    switch (command.kind) {
      case UI::UiDrawCommand::Kind::Quad:
      case UI::UiDrawCommand::Kind::BeginMask:
      case UI::UiDrawCommand::Kind::EndMask:
        // No sprite name or no resolver leaves the texture at 0, and the plain shape is drawn.
        if (!command.quad.sprite.empty() && sprites) sprite = sprites(command.quad.sprite);
        state.sprite = sprite.texture;
        if (command.kind == UI::UiDrawCommand::Kind::BeginMask) state.kind = KIND_BEGIN_MASK;
        if (command.kind == UI::UiDrawCommand::Kind::EndMask) state.kind = KIND_END_MASK;
        if (state.kind != KIND_DRAW) {
          state.writesColor = command.writesColor;
          // Flush chooses a mask step's test from kind and stencilRef, so the command's own test
          // is dropped.
          state.stencil = 0;
        }
        break;
      case UI::UiDrawCommand::Kind::Text:
        state.atlas = AtlasTexture(list, command.atlasPage);
        // Skips the command before the open batch is touched, so the next one can still join it.
        if (!state.atlas) continue;
        break;
    }
    if (!open) {
      current = state;
      open = true;
    } else if (!current.Join(state)) {
      // The old batch must go out before this command's vertices are appended, or they would be
      // drawn with its state.
      Flush(current, viewport, screenHeight, stats);
      current = state;
    }
    if (command.kind == UI::UiDrawCommand::Kind::Text) AppendGlyphs(list, command);
    else AppendQuad(command, sprite);
    // Each mask step is a draw of its own: what follows depends on the stencil it leaves.
    if (state.kind != KIND_DRAW) {
      Flush(current, viewport, screenHeight, stats);
      open = false;
    }
  }
  if (open) Flush(current, viewport, screenHeight, stats);
  glBindVertexArray(0);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace Engine::Render
