// Runs the game: builds the runtime on the data folder, loads the first scene, drives the frame
// loop (headless or in a window) until a stop condition, leaves cleanly and writes the report.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace App {

// Exit status per the command-line contract: 0 clean, 1 reported failure, 2 bad arguments,
// 3 stopped by the --max-seconds watchdog.
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace App
