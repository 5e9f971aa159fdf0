// Every throw of the program, seen as it is made — except here: the browser build's exceptions
// are the browser's own, thrown by code the link cannot wrap, so the observer is never called and
// a caught exception has no throw site (its log carries the browser's stack text instead).
#pragma once

namespace Platform {

using ThrowObserver = void (*)(const void* object);

void ObserveThrows(ThrowObserver observer);

}  // namespace Platform
