// The build's id inside the wasm: the page compares it with its own script's and the offline
// worker's, so a page that somehow got files of two builds can tell.
#include <emscripten/emscripten.h>

#include "BuildIdValue.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* kf_build_id() { return KF_BUILD_ID; }
