// An offscreen picture to draw into: a colour texture read with linear filtering and a depth and
// stencil buffer, both attached to one framebuffer.
#pragma once

namespace Engine::Render {

// (Re)sizes the storage of `color` and `depth` to width x height and attaches them to
// `framebuffer`, which is left bound. False when the result cannot be drawn into.
bool SizeColorTarget(unsigned framebuffer, unsigned color, unsigned depth, int width, int height);

}  // namespace Engine::Render
