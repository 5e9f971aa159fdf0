// The one way into OpenGL, whichever the platform provides. Nothing outside engine/render
// includes this.
#pragma once

#include "platform/GlApi.h"
