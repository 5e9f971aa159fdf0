// Fills the run summary from the game's own state (the store and the game's level events).
#pragma once

#include "app/RunReport.h"

namespace App {

// The progress at the end of the run, read from the store the game wrote.
void FillFinalState(RunReport& report);

}  // namespace App
