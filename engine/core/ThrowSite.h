// Where each exception was thrown: the platform shows every throw as it is made
// (platform/ThrowObserver.h), and the thrower's stack is kept beside the thrown object, so a catch
// far from the throw can still say where it came from. A throw the platform does not show (inside
// the standard library's own compiled code; every throw of the browser build) has no site.
#pragma once

#include <vector>

namespace Engine {

// The return addresses of the stack that threw `object` (the thrown object's address, as a
// handler sees it), innermost first; empty when this thread's recent throws do not include it.
std::vector<void*> ThrowSiteOf(const void* object);

}  // namespace Engine
