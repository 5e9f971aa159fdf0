// OpenGL for the renderer: the browser's WebGL 2, an OpenGL ES 3.0 context.
#pragma once

#include <GLES3/gl3.h>
