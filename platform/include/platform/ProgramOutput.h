// Another program's answer: the desktop spawns it and reads its standard output; the browser has
// no processes, so there no program ever runs and the answer is empty.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// What `args` (the program, found on PATH, then its arguments) writes on standard output, when it
// runs and exits with status 0; nothing otherwise. Its standard error is thrown away.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& args);

}  // namespace Platform
