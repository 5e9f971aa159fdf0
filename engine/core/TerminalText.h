// Text bound for a terminal that may carry bytes from outside (a remote answer, a link): control
// bytes are written as visible escapes so that none of them moves the cursor, clears the screen
// or retitles the window. Printable text, UTF-8 included, passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// "\x1b[2J" becomes "\\x1b[2J", a newline "\\n", a tab "\\t"; C1 controls (U+0080 - U+009F) as "\\u009b".
std::string TerminalSafe(std::string_view text);

}  // namespace Engine
