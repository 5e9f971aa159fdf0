// Runs the report's workers: each one the ketterfall program itself, as its own process with its
// own data folder, at most `jobs` at once. Waits on the calling thread (polling), so the caller's
// progress callback runs there too; a stop request ends the workers still running.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace App::Balance {

struct WorkerJob {
  std::string name;  // e.g. "earning-first-seed2"; unique within a run
  std::vector<std::string> args;  // after the program's name
  std::filesystem::path dataDir;  // the worker's store, read for its progress
  std::filesystem::path logFile;  // its stderr (stdout is dropped)
  std::chrono::seconds wallLimit{600};  // killed past this, for a worker that stops advancing
};

enum class WorkerEnd {
  Finished,   // exit status 0
  Watchdog,   // exit status 3: its --max-seconds passed before its levels were played
  Failed,     // any other exit status, or it could not be started
  Killed,     // past its wall limit, or stopped on request
};

struct WorkerOutcome {
  WorkerEnd end = WorkerEnd::Failed;
  int exitStatus = -1;  // -1 when it did not exit by itself
  std::string message;  // the last line it wrote on stderr, or why it did not run
  double wallSeconds = 0;
};

// Levels done so far by each job, in job order; called a few times a second.
using ProgressFn = std::function<void(const std::vector<int>& levelsDone)>;

// Runs every job; the outcomes are in job order. `program` is the executable to start.
std::vector<WorkerOutcome> RunWorkers(const std::filesystem::path& program, const std::vector<WorkerJob>& jobs,
                                      int parallel, const ProgressFn& progress);

// Levels the game in `dataDir` has completed, as its store last saved it; 0 before it exists.
int CompletedLevels(const std::filesystem::path& dataDir);

const char* WorkerEndName(WorkerEnd end);  // "finished", "watchdog", "failed", "killed"

}  // namespace App::Balance
