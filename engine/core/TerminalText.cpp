/*
 * Rewrites text in one pass over its bytes, looking one byte ahead only to recognise two-byte C1
 * controls.
 */
#include "engine/core/TerminalText.h"

#include <cstdio>

namespace Engine {

std::string TerminalSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and wrongly count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    char escape[8];
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // Some terminals take the C1 controls, CSI among them, as escape sequences of their own.
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
      out += escape;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace Engine
