/*
 * Runs a program, looked up through PATH, and returns its standard output, or nothing when it
 * cannot start, is killed by a signal or exits non-zero.
 */
#include "platform/ProgramOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  std::vector<std::string> owned = args;
  std::vector<char*> argv;
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  // Close-on-exec drops both original ends in the child; the copy made on descriptor 1 stays open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string out;
  bool ok = false;
  if (spawned == 0) {
    char buffer[4096];
    // Drained before waiting, since a child facing a full pipe would block and never exit. End of
    // file needs the parent's write end closed too.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ::close(pipeEnds[0]);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace Platform
