// The calling thread's stack as text, one "\n  at FRAME" line per frame, from the first frame
// that is not a StackText or StackTrace wrapper.
#pragma once

#include <string>

namespace Platform {

// "(no stack trace)" where the platform cannot tell.
std::string StackText();

}  // namespace Platform
