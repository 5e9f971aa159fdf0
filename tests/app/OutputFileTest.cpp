// Output files are written whole or not at all, beside their target, and through a link to the
// file it names.
#include "app/OutputFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "tests/app/ProgramProcess.h"

namespace App {
namespace {

namespace fs = std::filesystem;
using Testing::FreshFolder;
using Testing::ReadFile;

// Returns the names in a set because a directory is listed in no fixed order. It does not descend
// into subfolders, so it reveals temporary files left beside the target but none deeper down.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(OutputFile, ReplacesTheTargetWholeAndLeavesNothingElse) {
  const auto dir = FreshFolder("output-file");
  // The unnamed stream closes at the end of the statement, so the old text is on disk before the
  // write under test.
  std::ofstream(dir / "r.json") << "old";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "r.json", "new text", &error)) << error;
  EXPECT_EQ(ReadFile(dir / "r.json"), "new text");
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"r.json"}));
  fs::remove_all(dir);
}

TEST(OutputFile, WritesThroughALinkToItsFile) {
  const auto dir = FreshFolder("output-link");
  fs::create_directories(dir / "real");
  std::ofstream(dir / "real" / "r.json") << "old";
  // The link's target is relative and resolves from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real/r.json", dir / "link.json");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "link.json", "new", &error)) << error;
  // Renaming a new file onto the link's own path would turn the link into a plain file and leave
  // the real one with "old".
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(ReadFile(dir / "real" / "r.json"), "new");
  fs::remove_all(dir);
}

TEST(OutputFile, LeavesNothingBehindWhenTheTargetCannotBeReplaced) {
  const auto dir = FreshFolder("output-fail");
  // A file cannot be renamed over a folder, so the write fails at its last step, when a temporary
  // file may already exist.
  fs::create_directories(dir / "taken" / "inside");  // a folder that is not empty
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "taken", "text", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"taken"}));
  // The parent folder is missing here, and the listing below shows that it is not created either.
  EXPECT_FALSE(WriteFileAtomically(dir / "missing" / "r.json", "text", &error));
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"taken"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace App
