/*
 * Moves the fatal reports of earlier runs into this adapter's record while it is being
 * constructed, one file at a time and oldest first. Without a data folder nothing is read.
 */
#include "sdk/crashreports/RecordingCrashReports.h"

#include <fstream>
#include <sstream>

#include "engine/core/FatalErrorReport.h"
#include "sdk/crashreports/PendingFatalReports.h"

namespace Sdk::CrashReports {

RecordingCrashReports::RecordingCrashReports(const AdapterContext& context) : AdapterBase("crashreports", context) {
  if (!context.dataDir) return;
  for (const auto& file : PendingFatalReportFiles(Engine::FatalErrorReportFolder(*context.dataDir))) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    FatalReport report;
    std::error_code ec;
    if (!ReadFatalReport(text.str(), report)) {
      // Not ours to keep: a stray file of that name would otherwise be read at every start.
      Note("fatal_report_unreadable", {{"file", file.filename().string()}});
      Flush();
      std::filesystem::remove(file, ec);
      continue;
    }
    Note("fatal_report", {{"reason", report.reason},
                          {"signal", report.signal},
                          {"time", report.time},
                          {"backtrace", report.backtrace}});
    // Flushed before the removal: a run that ends between the two steps records the report again
    // next time instead of losing it.
    Flush();
    // With an error code a failed removal does not throw out of the constructor.
    std::filesystem::remove(file, ec);
  }
}

}  // namespace Sdk::CrashReports
