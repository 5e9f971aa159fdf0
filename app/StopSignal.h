// SIGTERM and SIGINT ask the program to leave at the end of the current frame (saving first).
#pragma once

namespace App {

void InstallStopSignalHandlers();
bool StopRequested();
void RequestStop();
// A command that waits for a stop (events --follow) starts each wait from no request: a stop
// asked of an earlier wait in the same process does not end this one.
void ClearStopRequest();

}  // namespace App
