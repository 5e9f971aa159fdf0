// Saving the picture: PNG files of what the renderer drew (stb underneath; writing one takes tens
// of milliseconds, so never per frame).
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/PixelImage.h"

namespace App {

// Writes `image` as an 8-bit RGB PNG, whole or not at all (the folder must exist). On failure
// answers false and says why in `error`.
bool WritePng(const Engine::Render::PixelImage& image, const std::filesystem::path& path, std::string* error);

}  // namespace App
