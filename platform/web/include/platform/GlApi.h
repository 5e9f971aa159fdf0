// OpenGL for the renderer: the browser's WebGL 2, an OpenGL ES 3.0 context.
#pragma once

#include <GLES3/gl3.h>

namespace Platform {

// WebGL has no switch for it: a canvas asked for with anti-aliasing always resolves its samples.
inline void EnableMultisampling() {}

}  // namespace Platform
