// Reading a file a person or another program put in place (a settings file, a remote-config
// source) when only a small regular file makes sense: a FIFO would block the read, a device
// (/dev/zero) or a huge file would fill memory. The file is checked after it is opened, so what
// is read is what was checked.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

struct SmallFileRead {
  enum class Outcome { Read, Missing, Refused };
  Outcome outcome = Outcome::Missing;
  std::string text;   // the whole file when Read
  std::string error;  // why, when Refused: "is not a regular file", "is larger than N bytes", ...
};

// Reads the whole of `file` when it is a regular file of at most `maxBytes`.
SmallFileRead ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace Engine
