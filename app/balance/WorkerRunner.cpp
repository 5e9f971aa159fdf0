/*
 * Runs a list of jobs as child processes of one program and turns each child's end into an outcome
 * stored at the job's own index. RunWorkers does this in one polling loop: a pass fills free slots
 * through Spawn, looks for a stop request, reaps ended children without blocking, kills overdue
 * ones, reports progress and sleeps briefly. Workers send no progress themselves; CompletedLevels
 * reads it from the store in each job's data folder. A worker's log serves as its message channel,
 * since LastLine takes the outcome's text from it.
 */
#include "app/balance/WorkerRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "app/ParentWatch.h"
#include "app/StopSignal.h"
#include "engine/prefs/PrefsStore.h"

extern char** environ;

namespace App::Balance {

namespace {

using Clock = std::chrono::steady_clock;

struct Running {
  size_t job = 0;
  pid_t pid = -1;
  Clock::time_point started;
};

// Blank lines are skipped, so empty lines at the end of the log do not hide the message. A log
// that is missing or cannot be opened gives an empty string.
std::string LastLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

pid_t Spawn(const std::filesystem::path& program, const WorkerJob& job, std::string& error) {
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), job.args.begin(), job.args.end());
  // The worker ends with this process, however this one ends.
  all.push_back(PARENT_PID_OPTION);
  all.push_back(std::to_string(::getpid()));
  // These pointers lead into the strings of `all`, so `all` must be complete before this point: a
  // later push_back could move the strings and leave the pointers dangling.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = job.logFile.string();
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Truncating matters when a log is left from an earlier run: LastLine would otherwise report the
  // old run's last line for a worker that wrote nothing.
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno, so the text is made from
  // rc.
  if (rc != 0) {
    error = "cannot start " + program.string() + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

}  // namespace

const char* WorkerEndName(WorkerEnd end) {
  switch (end) {
    case WorkerEnd::Finished: return "finished";
    case WorkerEnd::Watchdog: return "watchdog";
    case WorkerEnd::Failed: return "failed";
    case WorkerEnd::Killed: return "killed";
  }
  return "failed";
}

int CompletedLevels(const std::filesystem::path& dataDir) {
  std::error_code ec;
  // A worker that has not saved yet has no store file; that counts as 0 levels, as does a store
  // that cannot be opened.
  if (!std::filesystem::exists(dataDir / Engine::PrefsStore::FILE_NAME, ec)) return 0;
  auto opened = Engine::PrefsStore::Open(dataDir, Engine::PrefsStore::OpenMode::Reader);
  return opened ? opened.store->GetInt("CompletedLevelCount", 0) : 0;
}

std::vector<WorkerOutcome> RunWorkers(const std::filesystem::path& program, const std::vector<WorkerJob>& jobs,
                                      int parallel, const ProgressFn& progress) {
  std::vector<WorkerOutcome> outcomes(jobs.size());
  // Holds a count for every job, not just the running ones: 0 before a job starts, its last
  // reading after it ends.
  std::vector<int> done(jobs.size(), 0);
  std::vector<Running> running;
  size_t next = 0;
  // One second in the past, so the first pass already meets the 250 ms condition and reports at
  // once.
  auto lastProgress = Clock::now() - std::chrono::seconds(1);
  bool stopping = false;

  while (next < jobs.size() || !running.empty()) {
    // Start workers while there are free slots (none once a stop was asked for).
    while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < std::max(1, parallel)) {
      // The job is taken before the spawn is tried, so one that cannot start is recorded as Failed
      // and not tried again; its slot goes to the next job in the same pass.
      const size_t j = next++;
      std::error_code ec;
      std::filesystem::create_directories(jobs[j].logFile.parent_path(), ec);
      std::string error;
      const pid_t pid = Spawn(program, jobs[j], error);
      if (pid < 0) {
        outcomes[j].end = WorkerEnd::Failed;
        outcomes[j].message = error;
        continue;
      }
      running.push_back({j, pid, Clock::now()});
    }
    // Runs once, after the starting step, so workers started in this very pass get the signal too.
    // They stay in `running` and are reaped below as usual.
    if (StopRequested() && !stopping) {
      stopping = true;
      for (const auto& r : running) ::kill(r.pid, SIGTERM);
      for (size_t j = next; j < jobs.size(); ++j) {
        outcomes[j].end = WorkerEnd::Killed;
        outcomes[j].message = "not started: the report was stopped";
      }
      // With no jobs left to start, the outer loop ends as soon as `running` is empty.
      next = jobs.size();
    }

    // Reap the workers that ended; kill those past their wall limit.
    for (size_t i = 0; i < running.size();) {
      Running& r = running[i];
      WorkerOutcome& outcome = outcomes[r.job];
      const double elapsed = std::chrono::duration<double>(Clock::now() - r.started).count();
      int status = 0;
      // WNOHANG makes this return 0 while the worker still runs, so one slow worker does not hold
      // up the others.
      const pid_t reaped = ::waitpid(r.pid, &status, WNOHANG);
      if (reaped == r.pid) {
        outcome.wallSeconds = elapsed;
        outcome.message = LastLine(jobs[r.job].logFile);
        if (WIFEXITED(status)) {
          outcome.exitStatus = WEXITSTATUS(status);
          outcome.end = outcome.exitStatus == 0   ? WorkerEnd::Finished
                        : outcome.exitStatus == 3 ? WorkerEnd::Watchdog
                                                  : WorkerEnd::Failed;
        } else {
          // exitStatus keeps its -1 here, as a signalled process has no exit status.
          outcome.end = WorkerEnd::Failed;
          outcome.message = "ended by signal " + std::to_string(WTERMSIG(status)) +
                            (outcome.message.empty() ? "" : ": " + outcome.message);
        }
        // A worker that ends after a stop request left because of it, however it exited.
        if (stopping) {
          outcome.end = WorkerEnd::Killed;
          outcome.message = "stopped on request";
        }
        // Must come before the erase, after which `r` no longer refers to this worker. This last
        // reading also catches levels saved since the previous progress report.
        done[r.job] = CompletedLevels(jobs[r.job].dataDir);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // Still applies after a stop request, so a worker that ignores SIGTERM cannot keep the loop
      // going past its limit. SIGKILL cannot be ignored, which is why the wait that follows may
      // block.
      if (elapsed > static_cast<double>(jobs[r.job].wallLimit.count())) {
        ::kill(r.pid, SIGKILL);
        ::waitpid(r.pid, &status, 0);
        outcome.end = WorkerEnd::Killed;
        outcome.wallSeconds = elapsed;
        outcome.message = "killed after " + std::to_string(jobs[r.job].wallLimit.count()) +
                          " s of wall-clock time without finishing";
        done[r.job] = CompletedLevels(jobs[r.job].dataDir);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }

    // Each reading opens a store, so the running workers are read at most about four times a
    // second although the loop turns every 20 ms.
    if (progress && Clock::now() - lastProgress >= std::chrono::milliseconds(250)) {
      lastProgress = Clock::now();
      for (const auto& r : running) done[r.job] = CompletedLevels(jobs[r.job].dataDir);
      progress(done);
    }
    if (!running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Sent whatever the time since the last report, so the caller ends with the final counts.
  if (progress) progress(done);
  return outcomes;
}

}  // namespace App::Balance
