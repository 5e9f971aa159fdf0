// Whether the current context's default framebuffer really smooths edges. Some drivers report the
// samples they were asked for and still draw every pixel whole (Mesa's software rasteriser on an
// EGL pbuffer does), so asking what was granted is not enough: a small diagonal is drawn and read
// back.
#pragma once

namespace Engine::Render {

// Draws into a corner of the default framebuffer and clears it again; call before the first frame.
bool MultisamplingSmoothsEdges();

}  // namespace Engine::Render
