// Where each exception was thrown: the program's throws pass through a wrapper of the C++ runtime's
// throw (linked with --wrap=__cxa_throw) that keeps the thrower's stack beside the thrown object,
// so a catch far from the throw can still say where it came from. Throws made inside the standard
// library's own compiled code do not pass through the wrapper and have no site.
#pragma once

#include <vector>

namespace Engine {

// The return addresses of the stack that threw `object` (the thrown object's address, as a
// handler sees it), innermost first; empty when this thread's recent throws do not include it.
std::vector<void*> ThrowSiteOf(const void* object);

}  // namespace Engine
