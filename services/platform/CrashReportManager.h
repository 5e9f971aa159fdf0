// Crash reports: starts the crash-report SDK. Smallest body until crash reports are built.
#pragma once

#include "sdk/adapters/Adapters.h"
#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class CrashReportManager {
 public:
  void Initialize() {
    BootTrace::Step("CrashReportManager.Initialize");
    Sdk::Adapters::Current().crashReports.Initialize();
  }
};

}  // namespace Tarnwick::Ostravane::Production
