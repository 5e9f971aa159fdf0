#include "platform/StackText.h"

#include <emscripten.h>

#include <vector>

namespace Platform {

// The browser's own stack text (its JavaScript and WebAssembly frames, names demangled), one
// "at" line per frame as on the desktop.
std::string StackText() {
  const int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK | EM_LOG_DEMANGLE | EM_LOG_NO_PATHS;
  const int size = emscripten_get_callstack(flags, nullptr, 0);
  if (size <= 0) return "(no stack trace)";
  std::vector<char> text(static_cast<std::size_t>(size));
  emscripten_get_callstack(flags, text.data(), size);
  std::string out;
  std::string line;
  bool leading = true;
  for (char c : std::string(text.data())) {
    if (c != '\n') {
      line += c;
      continue;
    }
    const auto at = line.find("at ");
    if (at != std::string::npos) {
      const bool wrapper = line.find("StackText") != std::string::npos || line.find("StackTrace") != std::string::npos ||
                           line.find("emscripten_get_callstack") != std::string::npos;
      if (!(leading && wrapper)) {
        leading = false;
        out += "\n  " + line.substr(at);
      }
    }
    line.clear();
  }
  return out.empty() ? "(no stack trace)" : out;
}

}  // namespace Platform
