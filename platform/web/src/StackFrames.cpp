/*
 * Splits the browser's stack text into trimmed lines for CurrentStack, while the two address-based
 * functions return nothing. Frame names come straight from that text, never from addresses.
 */
#include "platform/StackFrames.h"

#include <emscripten.h>

namespace Platform {

int CaptureFrames(void**, int) { return 0; }

std::vector<std::string> FrameSymbols(const std::vector<void*>&) { return {}; }

std::vector<std::string> CurrentStack() {
  constexpr int FLAGS = EM_LOG_C_STACK | EM_LOG_NO_PATHS;
  // With no buffer, the call only reports the size needed; the second call fills it.
  const int bytes = emscripten_get_callstack(FLAGS, nullptr, 0);
  if (bytes <= 0) return {};
  std::string text(static_cast<std::size_t>(bytes), '\0');
  emscripten_get_callstack(FLAGS, text.data(), bytes);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  std::vector<std::string> lines;
  bool ownFrame = true;  // the browser's text starts at this function
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    line.erase(0, first);
    // "    at foo" becomes "foo".
    if (line.rfind("at ", 0) == 0) line.erase(0, 3);
    // Only the first match is dropped, so a later frame whose name contains CurrentStack stays.
    if (ownFrame && line.find("CurrentStack") != std::string::npos) {
      ownFrame = false;
      continue;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace Platform
