// A layer's library is compiled with include roots for itself and the layers below it only: a
// planted translation unit compiled as a file of that library finds what lies below and not what
// lies above.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "tests/scripts/PlantedCompile.h"

namespace {

using Testing::CompileAs;
using Testing::Compiled;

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
