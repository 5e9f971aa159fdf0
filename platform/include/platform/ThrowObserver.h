// Every throw of the program, seen as it is made. On the desktop the C++ runtime's throw is wrapped
// at link time (--wrap=__cxa_throw) and the wrapper calls the observer on the throwing thread,
// before the stack unwinds; throws made inside the standard library's own compiled code are not
// seen. The browser build's exceptions are the browser's own, thrown by code the link cannot wrap,
// so there the observer is never called and a caught exception has no throw site.
#pragma once

namespace Platform {

using ThrowObserver = void (*)(const void* object);

// The one observer (the last set wins); null stops observing. Any thread.
void ObserveThrows(ThrowObserver observer);

}  // namespace Platform
