// Files the program writes when a run ends (--report, --screenshot). Their paths are checked
// before the run starts, so a run is never played only to lose its output, and an output never
// lands on the store's own files. They are written whole or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace App {

// Empty when `target` can be written; otherwise one line naming the path and what is wrong with
// it: its folder is missing or cannot be written in, it is a folder or not a plain file, or it is
// (or resolves to, through links and "..") one of the store files of `dataDir`. `option` names
// the option it came from. Probing the folder creates and removes a temporary file in it.
std::string CheckOutputPath(const std::filesystem::path& target, const std::filesystem::path& dataDir,
                            const std::string& option);

// Writes `bytes` to a temporary file beside `target` and renames it over the target; on failure
// nothing is left behind and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error);

}  // namespace App
