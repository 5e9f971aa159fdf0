// What the main scene cannot run without, checked before a run starts: the level list and the
// data file of each level it names. Everything else has a default to fall back on.
#pragma once

#include <string>

namespace Content {

// Empty when the level list and its levels are there; otherwise one line naming the file.
std::string MissingRequiredContent();

}  // namespace Content
