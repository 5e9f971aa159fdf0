/*
 * Draws one triangle into a 16 by 16 corner of the back buffer, reads the pixels back and answers
 * true when a red value lies strictly between 16 and 240. A probe program that does not build
 * counts as no smoothing. Depth test, blending, culling and scissor are left off afterwards.
 */
#include "engine/render/MultisampleProbe.h"

#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"

namespace Engine::Render {

bool MultisamplingSmoothsEdges() {
  constexpr int SIZE = 16;
  ShaderProgram program;
  if (!program.Build("multisample probe", Shaders::PROBE_VERTEX, Shaders::PROBE_FRAGMENT)) return false;
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, SIZE, SIZE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  program.Use();
  // A core profile context draws nothing without a bound vertex array, even one with no
  // attributes.
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<unsigned char> pixels(SIZE * SIZE * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindVertexArray(0);
  glUseProgram(0);
  glDeleteVertexArrays(1, &vao);
  glClear(GL_COLOR_BUFFER_BIT);
  // A shallow slope crosses many pixels part way: with samples some of them come out grey.
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i] > 16 && pixels[i] < 240) return true;
  return false;
}

}  // namespace Engine::Render
