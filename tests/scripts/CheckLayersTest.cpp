// scripts/check-layers over small synthetic trees (one planted file each) and over this tree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the layer checker as a child process over small throwaway trees and compares its exit
// status and printed text with what each case expects. A parameter row plants one line in one file
// beside a harmless neighbour, while two plain tests cover the real source tree and a tree with an
// unknown folder. The expected statuses are 0 for accepted, 1 for a refused include and 2 for a
// folder outside the layers. A status of -1 means the script did not start or did not exit
// normally, so it matches none of them.
struct CheckResult {
  int status = -1;
  std::string output;
};

CheckResult RunCheck(const fs::path& root) {
  // The single quotes keep spaces in either path from splitting the command. popen reads only
  // standard output, so 2>&1 is needed for messages on standard error to reach the output that the
  // tests search.
  const std::string command =
      std::string("'") + KF_SOURCE_DIR + "/scripts/check-layers' '" + root.string() + "' 2>&1";
  CheckResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code, so it has to be decoded before it can be
  // compared with 0, 1 or 2. A script killed by a signal has no exit code and yields -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class SyntheticTree {
 public:
  SyntheticTree() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string. If
    // it fails, the root stays empty, which is why each test asserts on Root() before writing
    // anything.
    std::string pattern = (fs::temp_directory_path() / "kf-layers-XXXXXX").string();
    if (::mkdtemp(pattern.data())) _root = pattern;
  }
  ~SyntheticTree() {
    // The error_code overload reports failure without throwing a filesystem error, which must not
    // escape a destructor. A directory that cannot be removed is simply left behind.
    std::error_code ignored;
    if (!_root.empty()) fs::remove_all(_root, ignored);
  }
  // A copy would hold the same path, and whichever object died first would delete the directory
  // under the other.
  SyntheticTree(const SyntheticTree&) = delete;
  SyntheticTree& operator=(const SyntheticTree&) = delete;

  void Write(const std::string& file, const std::string& text) {
    const fs::path path = _root / file;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before the script starts.
    std::ofstream(path) << text;
  }
  const fs::path& Root() const { return _root; }

 private:
  fs::path _root;
};

struct PlantedLine {
  const char* file;
  const char* line;
  const char* refusal;  // a piece of the refusal, or nullptr when the line is allowed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlantedLine. Without it a failing row would be printed as raw bytes.
void PrintTo(const PlantedLine& planted, std::ostream* out) { *out << planted.file << ": " << planted.line; }

class CheckLayersPlanted : public ::testing::TestWithParam<PlantedLine> {};

TEST_P(CheckLayersPlanted, RefusesExactlyTheIncludesAgainstTheLayers) {
  const PlantedLine& planted = GetParam();
  SyntheticTree tree;
  ASSERT_FALSE(tree.Root().empty());
  // A neighbour that is always fine, so the tree is never empty of ordinary code.
  tree.Write("engine/core/Math.h", "#pragma once\n#include <cmath>\n");
  tree.Write(planted.file, std::string("#pragma once\n") + planted.line + "\n");

  const CheckResult result = RunCheck(tree.Root());
  if (planted.refusal) {
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(std::string(planted.file) + ":2: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(planted.refusal), std::string::npos) << result.output;
  } else {
    EXPECT_EQ(result.status, 0) << result.output;
  }
}

// Apart from Math.h, the included headers are not created in the tree, so the verdict has to come
// from the paths alone. From engine/core, "../../game/frame/GameController.h" climbs two folders
// to the root and lands in game, while "../../../Outside.h" climbs one more and leaves the tree. A
// file may appear in several rows, since each row gets a tree of its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, CheckLayersPlanted,
    ::testing::Values(
        // Upward, across the layers.
        PlantedLine{"engine/core/Planted.h", "#include \"game/frame/GameController.h\"", "the engine sits below game"},
        PlantedLine{"services/analytics/Planted.h", "#include \"game/frame/LevelManager.h\"",
                    "services may not use game"},
        PlantedLine{"modules/ui/Planted.h", "#include \"sdk/haptics/Haptics.h\"", "modules may not use sdk"},
        PlantedLine{"sdk/haptics/Planted.cpp", "#include \"services/ads/AdService.h\"", "sdk may not use services"},
        PlantedLine{"game/frame/Planted.cpp", "#include \"content/Content.h\"", "game may not use content"},
        PlantedLine{"content/ui/Planted.cpp", "  #  include \"app/GameApp.h\"", "content may not use app"},
        // Inside the engine, and its two assembling folders.
        PlantedLine{"engine/physics/Planted.cpp", "#include \"engine/ui/Canvas.h\"",
                    "engine/physics builds on engine/core only"},
        PlantedLine{"engine/runtime/Planted.cpp", "#include \"engine/render/Renderer.h\"", "engine/runtime builds"},
        PlantedLine{"game/ui/Planted.cpp", "#include \"engine/render/Renderer.h\"", "for the program only"},
        // Relative, judged by the file they reach from the including one.
        PlantedLine{"engine/core/Planted.h", "#include \"../../game/frame/GameController.h\"",
                    "includes game/frame/GameController.h: the engine sits below game"},
        PlantedLine{"engine/core/Planted.cpp", "#include \"./../physics/Collider.h\"",
                    "engine/core builds on nothing else"},
        PlantedLine{"engine/core/Planted.h", "#include \"../../../Outside.h\"", "points outside the tree"},
        // Outside libraries outside their folders.
        PlantedLine{"game/world/Planted.cpp", "#include <btBulletDynamicsCommon.h>", "Bullet stays inside"},
        PlantedLine{"content/levels/Planted.h", "#include <BulletCollision/CollisionShapes/btBoxShape.h>", "Bullet"},
        PlantedLine{"tests/game/frame/PlantedTest.cpp", "#include <LinearMath/btVector3.h>", "Bullet"},
        PlantedLine{"game/ui/Planted.cpp", "#include <sqlite3.h>", "SQLite stays inside engine/prefs"},
        PlantedLine{"app/Planted.cpp", "#include <epoxy/gl.h>", "OpenGL stays inside engine/render"},
        // Allowed: downward, sideways within a layer, a folder's own library, tests' fixtures, comments.
        PlantedLine{"game/frame/Planted.cpp", "#include \"services/analytics/AnalyticsRecorder.h\"", nullptr},
        PlantedLine{"services/hub/Planted.h", "#include \"services/ads/AdService.h\"", nullptr},
        PlantedLine{"engine/runtime/Planted.cpp", "#include \"engine/physics/PhysicsWorld.h\"", nullptr},
        PlantedLine{"app/Planted.cpp", "#include \"engine/render/Renderer.h\"", nullptr},
        PlantedLine{"engine/physics/Planted.cpp", "#include <btBulletDynamicsCommon.h>", nullptr},
        PlantedLine{"tests/engine/physics/PlantedTest.cpp", "#include <LinearMath/btVector3.h>", nullptr},
        PlantedLine{"tests/game/frame/PlantedTest.cpp", "#include \"content/levels/DrillLevelAsset.h\"", nullptr},
        PlantedLine{"engine/core/Planted.cpp", "#include \"Math.h\"", nullptr},
        PlantedLine{"engine/physics/Planted.cpp", "#include \"../core/Math.h\"", nullptr},
        PlantedLine{"game/frame/Planted.cpp", "// #include \"content/Content.h\"", nullptr}));

TEST(CheckLayers, PassesOnThisTree) {
  const CheckResult result = RunCheck(KF_SOURCE_DIR);
  EXPECT_EQ(result.status, 0) << result.output;
}

// Status 2 keeps a folder the checker cannot place apart from an include it refuses, which gives
// 1.
TEST(CheckLayers, RefusesAFolderThatHoldsNoLayer) {
  SyntheticTree tree;
  ASSERT_FALSE(tree.Root().empty());
  tree.Write("notes/Planted.h", "#include \"game/frame/GameController.h\"\n");
  const CheckResult result = RunCheck(tree.Root());
  EXPECT_EQ(result.status, 2) << result.output;
}

}  // namespace
