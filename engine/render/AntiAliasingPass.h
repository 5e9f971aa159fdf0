// Smooth 3D edges where the default framebuffer has no multisampling: the scene is drawn into an
// offscreen colour texture of the viewport's size, then filtered onto the screen by an edge-aware
// blur along the edges' direction, before the UI goes on top (the UI has smooth edges of its own).
#pragma once

#include <string>

#include "engine/render/ShaderProgram.h"

namespace Engine::Render {

class AntiAliasingPass {
 public:
  AntiAliasingPass() = default;
  ~AntiAliasingPass();
  AntiAliasingPass(const AntiAliasingPass&) = delete;
  AntiAliasingPass& operator=(const AntiAliasingPass&) = delete;

  bool Init(std::string* error);
  // Binds the offscreen target (made or resized to `width` x `height`) and its viewport; the scene
  // is drawn next as if into the screen.
  void BeginScene(int width, int height);
  // Draws the filtered scene into the viewport of the framebuffer bound now; leaves depth and
  // stencil of that framebuffer alone.
  void Resolve();

 private:
  unsigned _framebuffer = 0;
  unsigned _color = 0;
  unsigned _depth = 0;
  unsigned _emptyVao = 0;
  int _width = 0;
  int _height = 0;
  ShaderProgram _filter;
};

// Multisampling may be turned off for a comparison or to try the fallback on a machine whose driver
// grants it: KETTERFALL_NO_MSAA set to anything but "" or "0".
bool MultisamplingForcedOff();

}  // namespace Engine::Render
