// The `store` subcommand: reads and edits a data folder's store from the command line, reading
// beside a running game but never writing under it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Engine {

// `args` are the words after `store`, e.g. {"set", "volume", "float", "0.5"}. Returns the exit
// status: 0 done, 1 a failure reported on `err` (invalid store, folder in use, missing key),
// 2 bad arguments (unknown command, wrong number of words, unknown type, unparsable value).
int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace Engine
