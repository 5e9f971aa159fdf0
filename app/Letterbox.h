// The portrait picture inside a window of any shape: the largest 9:16 rectangle that fits,
// centred, with bars on the other sides; and window points mapped into that picture's pixels,
// which is the screen the game sees (Engine::Screen reports the picture's size).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/UiRenderer.h"

namespace App {

inline constexpr int PICTURE_ASPECT_WIDTH = 9;
inline constexpr int PICTURE_ASPECT_HEIGHT = 16;

// In framebuffer pixels with GL's origin at the bottom left (the bars split evenly; an odd
// pixel goes to the right or top bar).
Engine::Render::PixelRect LetterboxViewport(int framebufferWidth, int framebufferHeight);

// A point of the window (window coordinates, origin top left, y down) in screen pixels of the
// picture (origin top left, y down), clamped to the picture. `pixelsPerPoint` is the
// framebuffer's size over the window's (above 1 on high-density screens).
Engine::Vector2 WindowToScreen(Engine::Vector2 windowPoint, float pixelsPerPoint, int framebufferHeight,
                               const Engine::Render::PixelRect& viewport);

}  // namespace App
