// The one way into OpenGL: epoxy resolves the 3.3 core entry points for whatever context is
// current (GLX under a window, EGL with the offscreen driver). Nothing outside engine/render
// includes this.
#pragma once

#include <epoxy/gl.h>
