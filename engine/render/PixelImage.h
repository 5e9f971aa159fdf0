// An RGBA picture read back from the renderer, rows top first (as image files store them).
#pragma once

#include <cstdint>
#include <vector>

namespace Engine::Render {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
  const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace Engine::Render
