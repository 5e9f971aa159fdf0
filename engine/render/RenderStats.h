// What the last frame cost the renderer, for the debug overlay and the benchmark.
#pragma once

namespace Engine::Render {

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int particles = 0;
  int uiQuads = 0;
  long long triangles = 0;
  int cameras = 0;  // views drawn: the main camera and each camera with a texture
  double cpuMilliseconds = 0;  // time spent in the renderer's frame, GPU work it waited on included
};

}  // namespace Engine::Render
