/*
 * Answers every request with nullopt, whatever the arguments, without running anything.
 */
#include "platform/ProgramOutput.h"

namespace Platform {

std::optional<std::string> ProgramOutput(const std::vector<std::string>&) { return std::nullopt; }

}  // namespace Platform
