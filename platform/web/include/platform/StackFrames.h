// The calling stack, as the platform can tell it: WebAssembly has no return addresses to walk, so
// the browser's own stack text (emscripten_get_callstack) stands in for the named frames.
#pragma once

#include <string>
#include <vector>

namespace Platform {

// Always 0: the stack cannot be walked as addresses here.
int CaptureFrames(void** frames, int capacity);

// Always empty, as no addresses are ever captured.
std::vector<std::string> FrameSymbols(const std::vector<void*>& frames);

// The caller's stack as the browser tells it, one frame a line, innermost (the caller) first.
std::vector<std::string> CurrentStack();

}  // namespace Platform
