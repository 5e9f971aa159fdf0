// The fatal error reports a previous run left in its data folder, read and given names: each
// return address is looked up in the file it was loaded from (binutils' addr2line, on the address
// less the load base), so a report names its functions even though the dying process could not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sdk::CrashReports {

struct FatalReport {
  std::string reason;  // "SIGSEGV", "terminate: std::logic_error: ..."
  int signal = 0;
  long long time = 0;                  // seconds since the epoch
  std::vector<std::string> backtrace;  // "Engine::World::RunFrame() at World.cpp:120", or where it lies
};

// Reads one report's text and names its frames; false when the text is not a report.
bool ReadFatalReport(const std::string& text, FatalReport& report);

// The finished reports in `folder`, oldest first.
std::vector<std::filesystem::path> PendingFatalReportFiles(const std::filesystem::path& folder);

}  // namespace Sdk::CrashReports
