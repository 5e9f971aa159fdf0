// Running the real ketterfall program from a test: start it with arguments (its output going to
// files), wait for it with a time limit, signal it, read what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace App::Testing {

inline std::filesystem::path FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kf-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramProcess {
 public:
  // Starts the program; `folder` receives stdout.txt and stderr.txt.
  ProgramProcess(const std::vector<std::string>& args, const std::filesystem::path& folder) : _folder(folder) {
    std::vector<std::string> all{KF_KETTERFALL_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (folder / "stdout.txt").string(), err = (folder / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&_pid, KF_KETTERFALL_EXE, &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ProgramProcess() {
    if (_pid > 0 && !_done) {
      ::kill(_pid, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return _pid > 0; }
  void Signal(int signal) const {
    if (_pid > 0 && !_done) ::kill(_pid, signal);
  }
  // The exit status, or -1 when it did not end in time (or was killed by a signal: -2).
  int Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (_pid > 0 && !_done) {
      int status = 0;
      struct rusage usage {};
      const pid_t r = ::wait4(_pid, &status, WNOHANG, &usage);
      if (r == _pid) {
        _peakKilobytes = usage.ru_maxrss;
        _done = true;
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        break;
      }
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return _status;
  }
  std::string Out() const { return ReadFile(_folder / "stdout.txt"); }
  // The most memory it held at once, once it has ended.
  long PeakKilobytes() const { return _peakKilobytes; }
  pid_t Pid() const { return _pid; }
  std::string Err() const { return ReadFile(_folder / "stderr.txt"); }

 private:
  std::filesystem::path _folder;
  pid_t _pid = -1;
  bool _done = false;
  int _status = -1;
  long _peakKilobytes = 0;
};

// Runs the program to its end (at most `limit`).
struct ProgramResult {
  int status = -1;
  std::string out, err;
  long peakKilobytes = 0;
};
inline ProgramResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& folder,
                                std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  ProgramProcess p(args, folder);
  ProgramResult r;
  r.status = p.Wait(limit);
  r.out = p.Out();
  r.err = p.Err();
  r.peakKilobytes = p.PeakKilobytes();
  return r;
}

// A test that runs the program on a data folder of its own, fresh for each test and removed after
// it; `prefix` keeps one suite's folders apart from another's.
class ProgramDataFolderTest : public ::testing::Test {
 protected:
  explicit ProgramDataFolderTest(std::string prefix) : _prefix(std::move(prefix)) {}
  void SetUp() override {
    folder = FreshFolder(_prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    data = folder / "data";
  }
  void TearDown() override {
    ::unsetenv("KETTERFALL_STORE_FULL_AFTER_COMMITS");
    std::filesystem::remove_all(folder);
  }
  ProgramResult Run(std::vector<std::string> args, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    args.insert(args.end(), {"--data-dir", data.string()});
    return RunProgram(args, folder, limit);
  }
  std::filesystem::path folder, data;

 private:
  std::string _prefix;
};

}  // namespace App::Testing
