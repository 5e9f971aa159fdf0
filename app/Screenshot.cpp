#include "app/Screenshot.h"

#include <system_error>
#include <vector>

#include <stb_image_write.h>

namespace App {

bool WritePng(const Engine::Render::PixelImage& image, const std::filesystem::path& path, std::string* error) {
  if (image.Empty()) {
    if (error) *error = "there is no picture to save";
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
    rgb[j] = image.rgba[i];
    rgb[j + 1] = image.rgba[i + 1];
    rgb[j + 2] = image.rgba[i + 2];
  }
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace App
