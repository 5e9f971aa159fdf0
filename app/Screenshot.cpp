/*
 * Drops the alpha channel, encodes the picture as a PNG in memory and only then hands the bytes to
 * the atomic writer, so a failed encoding leaves the target file alone.
 */
#include "app/Screenshot.h"

#include <vector>

#include <stb_image_write.h>

#include "app/OutputFile.h"

namespace App {

namespace {

void Append(void* context, void* data, int size) {
  // The encoder may deliver its output in several pieces, so each is appended to the string passed
  // as context.
  auto* bytes = static_cast<std::string*>(context);
  bytes->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

bool WritePng(const Engine::Render::PixelImage& image, const std::filesystem::path& path, std::string* error) {
  if (image.Empty()) {
    if (error) *error = "there is no picture to save";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  // Four bytes in, three out: pixel 2 moves from offset 8 to offset 6.
  for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
    rgb[j] = image.rgba[i];
    rgb[j + 1] = image.rgba[i + 1];
    rgb[j + 2] = image.rgba[i + 2];
  }
  std::string png;
  if (!stbi_write_png_to_func(Append, &png, image.width, image.height, 3, rgb.data(), image.width * 3)) {
    if (error) *error = "cannot encode the picture for " + path.string();
    return false;
  }
  return WriteFileAtomically(path, png, error);
}

}  // namespace App
