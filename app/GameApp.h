// Runs the game: builds the runtime on the data folder, loads the first scene, drives the frame
// loop (headless or in a window) until a stop condition, leaves cleanly and writes the report.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace App {

// The exit status (app/ExitStatus.h): clean, a reported failure, refused input, or stopped by the
// --max-seconds watchdog.
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace App
