/*
 * Places the portrait picture in a framebuffer and maps pointer positions into it.
 * LetterboxViewport makes the rectangle and WindowToScreen takes it, so both need the same
 * framebuffer height for a click to land where the picture is.
 */
#include "app/Letterbox.h"

#include <algorithm>

namespace App {

Engine::Render::PixelRect LetterboxViewport(int framebufferWidth, int framebufferHeight) {
  Engine::Render::PixelRect r;
  if (framebufferWidth <= 0 || framebufferHeight <= 0) return r;
  // Integer arithmetic so that an exact 9:16 window gets exactly the whole framebuffer.
  const long long w = framebufferWidth, h = framebufferHeight;
  // Compares the two shapes by cross-multiplying. For 1000 x 1000, 16000 > 9000, so the height is
  // filled, the width is (9000 + 8) / 16 = 563 and x is 437 / 2 = 218.
  if (w * PICTURE_ASPECT_HEIGHT > h * PICTURE_ASPECT_WIDTH) {
    r.height = framebufferHeight;
    r.width = static_cast<int>(std::max(1LL, (h * PICTURE_ASPECT_WIDTH + PICTURE_ASPECT_HEIGHT / 2) / PICTURE_ASPECT_HEIGHT));
  } else {
    r.width = framebufferWidth;
    r.height = static_cast<int>(std::max(1LL, (w * PICTURE_ASPECT_HEIGHT + PICTURE_ASPECT_WIDTH / 2) / PICTURE_ASPECT_WIDTH));
  }
  r.width = std::min(r.width, framebufferWidth);
  r.height = std::min(r.height, framebufferHeight);
  r.x = (framebufferWidth - r.width) / 2;
  r.y = (framebufferHeight - r.height) / 2;
  return r;
}

Engine::Vector2 WindowToScreen(Engine::Vector2 windowPoint, float pixelsPerPoint, int framebufferHeight,
                               const Engine::Render::PixelRect& viewport) {
  const Engine::Vector2 pixel = windowPoint * pixelsPerPoint;
  // The viewport's top edge, counted from the top of the framebuffer.
  const float top = static_cast<float>(framebufferHeight - (viewport.y + viewport.height));
  const float x = std::clamp(pixel.x - static_cast<float>(viewport.x), 0.0f, static_cast<float>(viewport.width));
  const float y = std::clamp(pixel.y - top, 0.0f, static_cast<float>(viewport.height));
  return {x, y};
}

}  // namespace App
