// Compiles a planted translation unit with the very command the build uses for a file of a given
// library (from compile_commands.json), so a test sees what that library's code would see.
#pragma once

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace Testing {

namespace fs = std::filesystem;

// The build's command for the first source file under `folder` (engine/core, game, ...).
inline std::string CommandFor(const std::string& folder, std::string* file) {
  std::ifstream in(fs::path(KF_TEST_BINARY_DIR) / "compile_commands.json");
  const nlohmann::json commands = nlohmann::json::parse(in, nullptr, false);
  if (!commands.is_array()) return "";
  const std::string prefix = std::string(KF_SOURCE_DIR) + "/" + folder + "/";
  for (const nlohmann::json& entry : commands) {
    const std::string source = entry.value("file", "");
    if (source.rfind(prefix, 0) != 0) continue;
    *file = source;
    return entry.value("command", "");
  }
  return "";
}

struct Compiled {
  bool ran = false;
  int status = -1;
  std::string output;
};

// Compiles `text` as if it were a file of `folder`.
inline Compiled CompileAs(const std::string& folder, const std::string& text) {
  Compiled result;
  std::string source;
  std::string command = CommandFor(folder, &source);
  const std::string sourceFlag = " -c " + source;
  const std::size_t at = command.find(sourceFlag);
  const std::size_t objectAt = command.find(" -o ");
  if (command.empty() || at == std::string::npos || objectAt == std::string::npos || objectAt > at) {
    result.output = "no compile command for a file of " + folder;
    return result;
  }
  // Outside the source tree, so only the include roots can find a header.
  const fs::path planted = fs::temp_directory_path() / ("kf-planted-" + std::to_string(::getpid()) + ".cpp");
  std::ofstream(planted) << text << "\n";
  // Nothing is written but the diagnostics: no object, so the build's own stays as it is.
  command.replace(at, sourceFlag.size(), " -fsyntax-only " + planted.string());
  command.erase(objectAt, command.find(' ', objectAt + 4) - objectAt);
  command = "cd '" + std::string(KF_TEST_BINARY_DIR) + "' && " + command + " 2>&1";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.ran = true;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::remove(planted);
  return result;
}

}  // namespace Testing
