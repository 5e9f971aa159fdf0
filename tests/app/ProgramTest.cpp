// The ketterfall program end to end: headless runs, the report, argument errors and the store
// commands beside a running game.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the ketterfall executable as a user would, through a shell, and judges it by its exit
// status, its printed text and the files it leaves. The fixture gives each test a folder of its
// own, and Data() points the program's store into it, so the commands of one test share a store
// and separate tests do not. RunProgram blocks until its command has ended, so the one game that
// must stay alive beside other commands is forked by its test instead.
struct Result {
  int status = -1;
  std::string out;
};

// Runs the program with `args` (a shell word list), capturing stdout and stderr together.
Result RunProgram(const std::string& args) {
  // Nothing is quoted here: the shell splits the line at spaces, so a path passed in `args` must
  // hold no space or shell character.
  const std::string command = std::string(KF_KETTERFALL_EXE) + " " + args + " 2>&1";
  Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
  // The pipe has been read to its end by now, so a long output cannot fill it and leave the
  // program blocked while this waits for it.
  const int status = ::pclose(pipe);
  // An ending by signal gives -1, as does a pipe that would not open, so neither can pass for an
  // expected 0, 1 or 2.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart, and the test name keeps the
    // tests of one process apart.
    dir = fs::temp_directory_path() / ("kf-program-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return "--data-dir " + (dir / "data").string(); }
  fs::path dir;
};

TEST_F(Program, HeadlessFramesRunWritesTheSummary) {
  const auto report = dir / "r.json";
  const Result r = RunProgram("--headless --frames 600 --report " + report.string() + " " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(report);
  const auto doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["frames"], 600);
  // 600 frames make 10 simulated seconds, a fixed step of 1/60 s however fast the machine is.
  EXPECT_NEAR(doc["simulatedSeconds"].get<double>(), 10.0, 1e-6);
  EXPECT_TRUE(doc["wallSeconds"].is_number());
  EXPECT_TRUE(doc["levels"].is_array());
  EXPECT_EQ(doc["final"]["upgrades"]["Helmet"]["cost"], 30);
}

TEST_F(Program, BadArgumentsAndScriptsGiveOneLineAndStatusTwo) {
  // This one is well-formed JSON whose "down" holds one number where a position needs two;
  // broken.json stops in the middle of the array.
  std::ofstream(dir / "bad.json") << "[{\"t\": 1, \"down\": [1]}]";
  std::ofstream(dir / "broken.json") << "[{\"t\": 1,";
  const std::string cases[] = {
      "--bogus",
      "--levels zero",
      "--buy Height,Speed",
      "--buy-policy lavish",
      "--headless --script " + (dir / "bad.json").string(),
      "--headless --script " + (dir / "broken.json").string(),
      "--headless --script " + (dir / "missing.json").string(),
  };
  for (const auto& args : cases) {
    const Result r = RunProgram(args + " " + Data());
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    // Both streams are in `out`, so the one newline covers everything the program printed.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << ": " << r.out;
  }
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db")) << "bad input changes nothing in the store";
}

TEST_F(Program, StoreCommandsEditTheFolderAndAreRefusedBesideARunningGame) {
  ASSERT_EQ(RunProgram("store set greeting string hello " + Data()).status, 0);
  Result get = RunProgram("store get greeting " + Data());
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "hello\n");

  // A running game holds the folder: reads are allowed, writes and a second game are refused.
  const std::string data = (dir / "data").string();
  // The path string is built before the fork, so the child has nothing to do but exec. If that
  // fails, _exit ends it without running the test program's own cleanup.
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    ::execl(KF_KETTERFALL_EXE, KF_KETTERFALL_EXE, "--headless", "--realtime", "--frames", "100000", "--data-dir",
            data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until the game runs: it writes its first service record once it holds the folder. (A
  // write from here meanwhile could take the folder first and make the game refuse to start.)
  const fs::path record = dir / "data" / "services" / "haptics.jsonl";
  // Gives up after 400 waits of 25 ms, about ten seconds.
  for (int i = 0; i < 400 && !(fs::exists(record) && fs::file_size(record) > 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // FAIL returns from the test at once, so the child has to be killed and reaped first.
  if (!fs::exists(record)) {
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    FAIL() << "the game did not start";
  }
  const Result refused = RunProgram("store set greeting string bye " + Data());
  EXPECT_EQ(refused.status, 1) << refused.out;
  EXPECT_NE(refused.out.find("in use"), std::string::npos) << refused.out;
  // The refused write must have left the old value in place, and reading works while the game
  // holds the folder.
  EXPECT_EQ(RunProgram("store get greeting " + Data()).out, "hello\n");
  const Result second = RunProgram("--headless --frames 10 " + Data());
  EXPECT_EQ(second.status, 1) << second.out;
  ::kill(game, SIGTERM);
  int status = 0;
  ::waitpid(game, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "SIGTERM leaves cleanly";

  EXPECT_EQ(RunProgram("store delete greeting " + Data()).status, 0);
  // A key that is not there is status 1, not an empty value with status 0.
  EXPECT_EQ(RunProgram("store get greeting " + Data()).status, 1);
  EXPECT_EQ(RunProgram("store clear " + Data()).status, 0);
  EXPECT_EQ(RunProgram("store dump " + Data()).out, "[]\n");
}

TEST_F(Program, ACorruptStoreIsReportedByTheCommandsAndSetAsideByTheGame) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "prefs.db") << "this is not a database, just some bytes of text";
  const Result dump = RunProgram("store dump " + Data());
  EXPECT_EQ(dump.status, 1) << dump.out;
  // The command only reports the damage; moving the file away is left to the game run below.
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  const Result game = RunProgram("--headless --frames 5 --log-level error " + Data());
  EXPECT_EQ(game.status, 0) << game.out;
  // The new name has to appear even at log level error, so the game must report the move at that
  // level.
  EXPECT_NE(game.out.find("prefs.db.corrupt-1"), std::string::npos) << game.out;
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db.corrupt-1"));
}

}  // namespace
