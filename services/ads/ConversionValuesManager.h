// The conversion values reported from ad revenue. Smallest body until the eCPM tables are built.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class ConversionValuesManager {
 public:
  void Initialize() { BootTrace::Step("ConversionValuesManager.Initialize"); }
  // FIXME: smallest body until ads lands
  void UpdateUserTrackingStatus() {}
};

}  // namespace Tarnwick::Ostravane::Production
