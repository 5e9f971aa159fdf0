// SIGTERM and SIGINT ask the program to leave at the end of the current frame (saving first).
#pragma once

namespace App {

void InstallStopSignalHandlers();
bool StopRequested();
void RequestStop();

}  // namespace App
