/*
 * Walks the calling thread's stack with glibc's backtrace and turns the addresses into text.
 * CurrentStack captures through CaptureFrames, drops its own frame and names the rest through
 * FrameSymbols. Both capturing functions stay out of line because each relies on having one frame
 * of its own to discard.
 */
#include "platform/StackFrames.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {
constexpr int MOST_FRAMES = 128;
}

[[gnu::noinline]] int CaptureFrames(void** frames, int capacity) {
  // One frame more than asked: this function's own, which the caller does not want.
  void* walked[MOST_FRAMES + 1];
  // A capacity of 48 asks for 49 frames, so 48 remain once entry 0 is dropped.
  const int count = ::backtrace(walked, (capacity < MOST_FRAMES ? capacity : MOST_FRAMES) + 1);
  for (int i = 1; i < count; ++i) frames[i - 1] = walked[i];
  return count > 0 ? count - 1 : 0;
}

std::vector<std::string> FrameSymbols(const std::vector<void*>& frames) {
  if (frames.empty()) return {};
  // One block holds the pointers and their strings, so a single free releases both after copying.
  std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames.data(), static_cast<int>(frames.size())),
                                                  std::free);
  if (!symbols) return {};
  return std::vector<std::string>(symbols.get(), symbols.get() + frames.size());
}

[[gnu::noinline]] std::vector<std::string> CurrentStack() {
  void* frames[48];
  const int count = CaptureFrames(frames, 48);  // frame 0 is this function
  if (count <= 1) return {};
  return FrameSymbols(std::vector<void*>(frames + 1, frames + count));
}

}  // namespace Platform
