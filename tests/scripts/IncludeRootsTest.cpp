// A layer's library is compiled with include roots for itself and the layers below it only: one
// planted translation unit, compiled with the very command the build uses for a file of that
// library (from compile_commands.json), finds what lies below and not what lies above.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The build's command for the first source file under `folder` (engine/core, game, ...).
std::string CommandFor(const std::string& folder, std::string* file) {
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
Compiled CompileAs(const std::string& folder, const std::string& text) {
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

struct PlantedInclude {
  const char* folder;   // whose compile command is used
  const char* header;   // what the planted file includes
  bool found;           // whether the layer may see it
};

void PrintTo(const PlantedInclude& planted, std::ostream* out) {
  *out << planted.folder << " includes " << planted.header;
}

class IncludeRoots : public ::testing::TestWithParam<PlantedInclude> {};

TEST_P(IncludeRoots, FindOnlyTheLayerAndWhatLiesBelowIt) {
  const PlantedInclude& planted = GetParam();
  const Compiled compiled = CompileAs(planted.folder, std::string("#include \"") + planted.header + "\"");
  ASSERT_TRUE(compiled.ran) << compiled.output;
  if (planted.found) {
    EXPECT_EQ(compiled.status, 0) << compiled.output;
  } else {
    EXPECT_NE(compiled.status, 0) << planted.folder << " sees " << planted.header;
    EXPECT_NE(compiled.output.find(std::string(planted.header) + ": No such file"), std::string::npos)
        << compiled.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, IncludeRoots,
    ::testing::Values(PlantedInclude{"engine/core", "game/frame/GameController.h", false},
                      PlantedInclude{"engine/core", "engine/physics/Collider.h", false},
                      PlantedInclude{"engine/physics", "engine/ui/Canvas.h", false},
                      PlantedInclude{"modules", "sdk/haptics/Haptics.h", false},
                      PlantedInclude{"sdk/haptics", "services/hub/Ostravane.h", false},
                      PlantedInclude{"game", "content/Content.h", false},
                      PlantedInclude{"game", "engine/runtime/Runtime.h", false},
                      PlantedInclude{"content", "app/GameApp.h", false},
                      // What each may see, so a refusal above is the roots' doing and not a
                      // command that cannot compile anything.
                      PlantedInclude{"engine/physics", "engine/core/World.h", true},
                      PlantedInclude{"game", "services/hub/Ostravane.h", true}),
    [](const ::testing::TestParamInfo<PlantedInclude>& info) {
      std::string name = std::string(info.param.folder) + "_" + info.param.header;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
