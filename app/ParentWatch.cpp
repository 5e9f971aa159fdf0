#include "app/ParentWatch.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace App {

std::string EndWithParent(pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
    return std::string("cannot tie this process to its parent: ") + std::strerror(errno);
  // The parent may have died before the request was made; the process was then handed to another.
  if (::getppid() != parent)
    return "the process that started this one (pid " + std::to_string(parent) + ") has gone";
  return {};
}

}  // namespace App
