// The report a dying process leaves behind: a fatal signal (SEGV, BUS, FPE, ILL, ABRT) or
// std::terminate writes <folder>/fatal-<unix time>-<pid>.txt with the cause, the time and the
// stack's return addresses, each with the load base and file of the object it lies in, then the
// process ends as it would have without the handler. Only the addresses are written: names are
// looked up later, by whoever reads the report, because the handler may do nothing that could
// allocate or take a lock. Not the game's ragdoll crash recording.
//
// The file, one "key value" line each:
//   reason SIGSEGV            (or "terminate: <type>: <what>")
//   signal 11                 (6 for terminate, which aborts)
//   time 1767500000           (seconds since the epoch)
//   frame 0x<address> 0x<load base> <object file>   (innermost first; base 0 and "?" when unknown)
#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the reports of a data folder go.
std::filesystem::path FatalErrorReportFolder(const std::filesystem::path& dataDir);

// Installs the handlers for this process, reporting into `folder` (made here). Loads what the
// handler needs first (the unwinder, the list of loaded objects), so that the handler loads
// nothing. Call once, at start-up, on the main thread; a later call moves the folder.
bool InstallFatalErrorReport(const std::filesystem::path& folder, std::string* error);

// The name a finished report has ("fatal-....txt"); a report still being written has another.
bool IsFatalErrorReportName(const std::string& fileName);

}  // namespace Engine
