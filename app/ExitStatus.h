// The program's exit statuses, the same for every command: scripts and CI tell a failed run from
// refused input and from a run the watchdog stopped by them.
#pragma once

namespace App {

enum class ExitStatus : int {
  Clean = 0,
  Failure = 1,       // the run or command failed and said why
  BadArguments = 2,  // refused before anything was touched
  Watchdog = 3,      // stopped by the --max-seconds limit
};

constexpr int Code(ExitStatus status) { return static_cast<int>(status); }

}  // namespace App
