// The calling stack, as the platform can tell it. The desktop walks return addresses and names
// them from the program's exported symbols; WebAssembly has no return addresses to walk, so there
// the browser's own stack text stands in for the named frames.
#pragma once

#include <string>
#include <vector>

namespace Platform {

// Up to `capacity` return addresses of the caller's stack, innermost (the caller) first; how many
// were written (always 0 in the browser). Async-signal-safe once called once (the first call loads
// the unwinder).
int CaptureFrames(void** frames, int capacity);

// The text the platform has for each of `frames` ("file(symbol+offset) [address]"); empty when
// it has none.
std::vector<std::string> FrameSymbols(const std::vector<void*>& frames);

// The caller's stack as text, one frame a line, innermost (the caller) first.
std::vector<std::string> CurrentStack();

}  // namespace Platform
