// Every throw of the program, seen as it is made: the C++ runtime's throw is wrapped at link time
// (--wrap=__cxa_throw), and the wrapper calls the observer on the throwing thread, before the
// stack unwinds. Throws made inside the standard library's own compiled code are not seen.
#pragma once

namespace Platform {

using ThrowObserver = void (*)(const void* object);

// The one observer (the last set wins); null stops observing. Any thread.
void ObserveThrows(ThrowObserver observer);

}  // namespace Platform
