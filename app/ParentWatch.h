// A helper process that another ketterfall started (a balance worker, the game panel's crash
// export) ends with the process that started it: it asks the kernel for SIGTERM when that parent
// dies, and leaves at once when the parent is already gone. Set by the helper itself, because its
// parent starts it through posix_spawn and cannot set it in between.
#pragma once

#include <sys/types.h>

#include <string>

namespace App {

// The option a helper is started with: "--parent-pid PID".
inline constexpr const char* PARENT_PID_OPTION = "--parent-pid";

// Empty when this process now ends with `parent`; otherwise one line saying that the parent has
// gone (or the request failed), and the caller leaves without doing its work.
std::string EndWithParent(pid_t parent);

}  // namespace App
