/*
 * Smooths edges by drawing the scene into an offscreen target and then filtering that image in one
 * draw. Init must succeed first; each frame then calls BeginScene, draws, and calls Resolve.
 * Resolve binds no framebuffer or viewport itself, so the destination must be bound before it.
 */
#include "engine/render/AntiAliasingPass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/Shaders.h"

namespace Engine::Render {

// Unset, empty and exactly "0" mean no; any other text, even "false", means yes.
bool MultisamplingForcedOff() {
  const char* value = std::getenv("KETTERFALL_NO_MSAA");
  return value && *value && std::strcmp(value, "0") != 0;
}

AntiAliasingPass::~AntiAliasingPass() {
  if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
  if (_color) glDeleteTextures(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

bool AntiAliasingPass::Init(std::string* error) {
  if (!_filter.Build("edge filter", Shaders::EDGE_FILTER_VERTEX, Shaders::EDGE_FILTER_FRAGMENT)) {
    if (error) *error = "the anti-aliasing shader does not build (see the log)";
    return false;
  }
  // Core-profile OpenGL refuses to draw without a bound vertex array, even when no attributes are
  // read.
  glGenVertexArrays(1, &_emptyVao);
  glGenFramebuffers(1, &_framebuffer);
  glGenTextures(1, &_color);
  glGenRenderbuffers(1, &_depth);
  return true;
}

void AntiAliasingPass::BeginScene(int width, int height) {
  // The lower bound of 1 also keeps Resolve's divisions away from zero.
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  if (width != _width || height != _height) {
    _width = width;
    _height = height;
    if (!SizeColorTarget(_framebuffer, _color, _depth, width, height))
      Log::Error("The anti-aliasing target cannot be drawn into (incomplete framebuffer)");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  // A leftover scissor box would clip clears as well as draws.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, _width, _height);
}

void AntiAliasingPass::Resolve() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  _filter.Use();
  _filter.Set("uScene", 0);
  _filter.Set("uTexel", Vector2(1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height)));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _color);
  glBindVertexArray(_emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Depth clears obey this mask, so it must be on again before the next frame. The tests, blending
  // and culling stay disabled.
  glDepthMask(GL_TRUE);
}

}  // namespace Engine::Render
