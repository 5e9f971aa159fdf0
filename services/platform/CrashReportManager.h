// Crash reports. Its start-up step has nothing to do: the crash-report SDK comes up with the
// analytics backend's shared initialisation. Smallest body until crash reports are built.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class CrashReportManager {
 public:
  void Initialize() {
    BootTrace::Step("CrashReportManager.Initialize");
  }
};

}  // namespace Tarnwick::Ostravane::Production
