#include "platform/ThrowObserver.h"

#include <atomic>
#include <typeinfo>

namespace Platform {

namespace {
std::atomic<ThrowObserver> g_observer{nullptr};
}

void ObserveThrows(ThrowObserver observer) { g_observer.store(observer); }

}  // namespace Platform

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*));
// The observer is called from here, so its stack starts with itself and then this wrapper.
[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
  if (const Platform::ThrowObserver observer = Platform::g_observer.load()) observer(object);
  __real___cxa_throw(object, type, destroy);
}
}
