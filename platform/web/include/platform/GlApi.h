// OpenGL for the renderer: the browser's WebGL 2, an OpenGL ES 3.0 context.
#pragma once

#include <GLES3/gl3.h>

namespace Platform {

// WebGL has no switch for it: a canvas asked for with anti-aliasing always resolves its samples.
inline void EnableMultisampling() {}

}  // namespace Platform

namespace Platform {

// What the shaders start with in WebGL 2: GLSL ES 3.00 wants every precision said, the shadow
// sampler's too.
inline constexpr const char* GLSL_HEADER =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

}  // namespace Platform
