// Every fuzz target's corpus runs through its parser in the normal suite, so an input that once
// broke a parser keeps it mended. A target stops the program on a broken rule, naming the rule.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Checks the corpora by expanding one list of targets twice, first into declarations of the entry
// functions and then into a table that pairs a folder name with its function. The macro has to be
// defined before each include and undefined after it, so the second expansion can give it another
// meaning. One test compares the table with the folders on disk, and the parameterised test feeds
// the corpus files to the paired function and expects 0 back.
#define KF_FUZZ_TARGET(id, folder) extern "C" int KfFuzz_##id(const std::uint8_t*, std::size_t);
#include "FuzzTargets.inc"
#undef KF_FUZZ_TARGET

namespace {

namespace fs = std::filesystem;

struct FuzzTarget {
  const char* folder;
  int (*run)(const std::uint8_t*, std::size_t);
};

const std::vector<FuzzTarget> TARGETS = {
#define KF_FUZZ_TARGET(id, folder) {folder, &KfFuzz_##id},
#include "FuzzTargets.inc"
#undef KF_FUZZ_TARGET
};

fs::path FuzzRoot() { return fs::path(KF_SOURCE_DIR) / "fuzz"; }

std::vector<fs::path> CorpusOf(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(FuzzRoot() / folder / "corpus"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // A directory iterator gives files in no fixed order, so sorting makes runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpora, EveryTargetFolderIsBuiltAndHasACorpus) {
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(FuzzRoot()))
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  for (const std::string& folder : folders) {
    const bool built = std::any_of(TARGETS.begin(), TARGETS.end(), [&](const FuzzTarget& t) { return folder == t.folder; });
    EXPECT_TRUE(built) << "fuzz/" << folder << " has no corpus/ folder, so it is not built as a target";
    // Listing a folder that does not exist throws, so the corpus is opened only for a target in
    // the table.
    if (built) {
      EXPECT_FALSE(CorpusOf(folder).empty()) << "fuzz/" << folder << "/corpus is empty";
    }
  }
  EXPECT_FALSE(TARGETS.empty());
}

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryFileRunsThroughItsParser) {
  for (const fs::path& file : CorpusOf(GetParam().folder)) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses stop this from being parsed as a function declaration. Zero bytes in a
    // file survive, since the size is passed along with the data.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.string());
    EXPECT_EQ(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(TARGETS),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           std::string name = info.param.folder;
                           // Test names may hold only letters, digits and underscores, so "a-b"
                           // becomes "a_b". Two folders must not become the same name.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
