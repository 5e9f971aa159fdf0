// Leaving the program tells whether the progress reached the disk.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Runs a Runtime on a folder of its own, leaves it through Shutdown, and then reads the stored
// value back with a separate reader, so the answer of Shutdown can be held against what is really
// on the disk.
class RuntimeShutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kf-runtime-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    ::unsetenv("KETTERFALL_STORE_FULL_AFTER_COMMITS");
    fs::remove_all(dir);
  }
  // Opens a runtime on the folder, sets a value, flushes it `flushes` times over, then leaves.
  bool PlayAndLeave(int value, int flushes) {
    RuntimeOptions options;
    options.dataDir = dir;
    auto runtime = Runtime::Create(std::move(options));
    EXPECT_TRUE(runtime);
    if (!runtime) return false;
    for (int i = 0; i < flushes; ++i) {
      Prefs::SetInt("played", value + i);
      Prefs::Save();
    }
    // Leaves a change for Shutdown to write whenever the loop ended on another value: with 7 and 2
    // flushes the loop saves 7 and 8, and the final flush must bring back 7.
    Prefs::SetInt("played", value);
    const bool saved = runtime->Shutdown();
    EXPECT_EQ(runtime->Shutdown(), saved) << "asking again answers the same";
    return saved;
  }
  int Stored() {
    auto reader = PrefsStore::Open(dir, PrefsStore::OpenMode::Reader);
    // Gives -1 when the store opens but lacks the value, and -2 when it can't be opened.
    return reader ? reader.store->GetInt("played", -1) : -2;
  }
  fs::path dir;
};

TEST_F(RuntimeShutdown, AnswersTrueWhenTheFinalFlushWroteEverything) {
  EXPECT_TRUE(PlayAndLeave(7, 2));
  EXPECT_EQ(Stored(), 7);
}

TEST_F(RuntimeShutdown, AnswersFalseWhenTheDiskFilledAndTheFinalFlushFailed) {
  ASSERT_TRUE(PlayAndLeave(1, 0));
  ::setenv("KETTERFALL_STORE_FULL_AFTER_COMMITS", "1", 1);
  // The loop saves 40, 41 and 42, but only the first commit is let through.
  EXPECT_FALSE(PlayAndLeave(40, 3));
  EXPECT_EQ(Stored(), 40) << "the one commit allowed went through";
  ::setenv("KETTERFALL_STORE_FULL_AFTER_COMMITS", "0", 1);
  EXPECT_FALSE(PlayAndLeave(90, 1));
  EXPECT_EQ(Stored(), 40) << "nothing of the failed flushes reached the file";
}

}  // namespace
}  // namespace Engine
