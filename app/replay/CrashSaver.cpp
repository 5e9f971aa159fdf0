/*
 * Exports the kept crash by running the program again as a child and following what it prints.
 * Save spawns the child with stdout and stderr on one pipe and starts a reader thread; Follow
 * turns the lines into progress, a saved path or an error, then reaps the child and sets the final
 * phase. Status hands out a copy of that state. The mutex guards the child's number and the
 * status, which both threads use, and is never held while joining the reader.
 */
#include "app/replay/CrashSaver.h"

#include "app/ParentWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

extern char** environ;

namespace App::Replay {

using Game::Replay::CrashSaveStatus;

CrashSaver::CrashSaver(Engine::World& world, LastCrashKeeper& keeper, std::filesystem::path dataDir,
                       std::filesystem::path program)
    : _world(world), _keeper(keeper), _dataDir(std::move(dataDir)), _program(std::move(program)) {
  // On Linux this link names the running executable. If it cannot be read the path stays empty,
  // and Save later reports that the export cannot start.
  if (_program.empty()) {
    std::error_code ec;
    _program = std::filesystem::read_symlink("/proc/self/exe", ec);
  }
  Game::Replay::CrashSharing::Install(_world, this);
}

CrashSaver::~CrashSaver() {
  // Another saver may have been installed for this world since; it must stay in place.
  if (Game::Replay::CrashSharing::Of(_world) == this) Game::Replay::CrashSharing::Install(_world, nullptr);
  {
    // Only a child not yet waited for: a reaped one's number may belong to another process.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_child > 0) ::kill(_child, SIGTERM);
  }
  // Joined after the lock is released, because Follow needs it to finish. Once the signalled child
  // exits, its end of the pipe closes and the reader's loop ends.
  if (_reader.joinable()) _reader.join();
}

void CrashSaver::Save() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // A second request during an export is ignored.
    if (_status.phase == CrashSaveStatus::Phase::Saving) return;
  }
  if (_reader.joinable()) _reader.join();  // the last export has ended: its thread is finishing
  const auto fail = [this](const std::string& why) {
    std::lock_guard<std::mutex> lock(_mutex);
    _status = {CrashSaveStatus::Phase::Failed, 0, 0, {}, why};
  };
  // The crash is written by the keeper's worker; it is long done by the time the panel shows.
  if (const std::string failure = _keeper.Wait(); !failure.empty()) return fail(failure);

  std::vector<std::string> args{_program.string(), "replay", "export", "--progress", "--data-dir", _dataDir.string(),
                                "--level-file", LastCrashPath(_dataDir).string(), PARENT_PID_OPTION,
                                std::to_string(::getpid())};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  // Close-on-exec keeps both original ends out of the child; the copies made at 1 and 2 do not
  // carry that flag, so they are all it holds of the pipe.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return fail("cannot start the export");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, _program.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's own write end is closed next: while it stayed open, the reader would never see
  // the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return fail("cannot start the export");
  }
  {
    // Set before the reader starts, so Follow's final values cannot be overwritten by these.
    std::lock_guard<std::mutex> lock(_mutex);
    _child = child;
    _status = {CrashSaveStatus::Phase::Saving, 0, 0, {}, {}};
  }
  // From here the reader owns the pipe's read end and closes it.
  _reader = std::thread([this, child, output = pipeEnds[0]] { Follow(child, output); });
}

void CrashSaver::Follow(pid_t child, int output) {
  std::string pending, saved, error;
  char buffer[4096];
  const auto line = [&](const std::string& text) {
    int done = 0, total = 0;
    if (std::sscanf(text.c_str(), "frame %d/%d", &done, &total) == 2) {
      std::lock_guard<std::mutex> lock(_mutex);
      _status.done = done;
      _status.total = total;
    } else if (text.rfind("saved ", 0) == 0) {
      // Searches from the right because a path may itself hold " (": "saved /d/a (1).webp (600
      // frames, ...)" gives "/d/a (1).webp".
      const auto end = text.rfind(" (");
      saved = text.substr(6, end == std::string::npos ? std::string::npos : end - 6);
    } else if (text.rfind("ketterfall replay: ", 0) == 0 && error.empty()) {
      // 19 is the length of the prefix. Only the first such line is kept.
      error = text.substr(19);
    }
  };
  for (;;) {
    const ssize_t n = ::read(output, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A read may end in the middle of a line; the unfinished part waits here for the next one.
    pending.append(buffer, static_cast<std::size_t>(n));
    for (auto at = pending.find('\n'); at != std::string::npos; at = pending.find('\n')) {
      line(pending.substr(0, at));
      pending.erase(0, at + 1);
    }
  }
  ::close(output);
  // Wait for the end without reaping: until it is reaped the child keeps its number, so the
  // destructor's signal cannot reach another process that was given it. Clearing the number and
  // reaping happen under one lock.
  siginfo_t ended{};
  while (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(_mutex);
  int status = 0;
  // Returns without a real wait, since the child has already ended, so the lock is held only
  // briefly.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  _child = -1;
  // Exit status 0 alone is not enough: without a "saved" line there is no path to show.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !saved.empty()) {
    _status.phase = CrashSaveStatus::Phase::Saved;
    _status.where = saved;
  } else {
    _status.phase = CrashSaveStatus::Phase::Failed;
    _status.error = error.empty() ? "the export stopped" : error;
  }
}

CrashSaveStatus CrashSaver::Status() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _status;
}

}  // namespace App::Replay
