// OpenGL for the renderer: epoxy resolves the 3.3 core entry points for whatever context is
// current (GLX under a window, EGL with the offscreen driver).
#pragma once

#include <epoxy/gl.h>

namespace Platform {

// Multisampled drawing, where the context has samples: switched on explicitly here.
inline void EnableMultisampling() { glEnable(GL_MULTISAMPLE); }

}  // namespace Platform

namespace Platform {

// What the shaders start with: they are written in this dialect.
inline constexpr const char* GLSL_HEADER = "#version 330 core\n";

}  // namespace Platform
