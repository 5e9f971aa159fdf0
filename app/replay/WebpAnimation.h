// Animated WebP files, which browsers and chat apps play: frames in, one file out. Encoding is
// single-threaded and has no clock in it, so the same frames give the same bytes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"

namespace App::Replay {

struct WebpSettings {
  int quality = 70;  // lossy, 0..100
  int method = 2;    // 0 (fastest) .. 6 (smallest)
};

class WebpAnimationWriter {
 public:
  // Fails (nullptr, `error` filled) for a size the format cannot hold.
  static std::unique_ptr<WebpAnimationWriter> Create(int width, int height, WebpSettings settings, std::string* error);
  ~WebpAnimationWriter();
  WebpAnimationWriter(const WebpAnimationWriter&) = delete;
  WebpAnimationWriter& operator=(const WebpAnimationWriter&) = delete;

  // Adds a frame of the writer's size, shown from `timestampMs`.
  bool Add(const Engine::Render::PixelImage& frame, int timestampMs, std::string* error);
  // Ends the animation at `endMs` and writes it whole or not at all (a temporary file beside
  // `path`, renamed over it).
  bool Finish(int endMs, const std::filesystem::path& path, std::string* error);

 private:
  WebpAnimationWriter() = default;
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace App::Replay
