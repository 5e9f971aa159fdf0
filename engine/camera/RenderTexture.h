// An image a camera renders into instead of the screen (the damage close-up shown inside a
// popup). Only a descriptor: the renderer creates the image and fills in its id; UI that shows
// the image reads the same shared descriptor.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct RenderTexture {
  std::string name;
  int width = 256;
  int height = 256;
  // Set by the renderer once it has created the image; 0 until then (and in headless runs).
  std::uint32_t id = 0;

  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace Engine
