// A shared pointer read and swapped from any thread: on the desktop, the standard atomic one.
#pragma once

#include <atomic>
#include <memory>

namespace Platform {

template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;

}  // namespace Platform
