// Deep links into the game. Smallest body until deep links are built: nothing listens yet.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

class DeepLinkManager {
 public:
  DeepLinkManager() { BootTrace::Step("DeepLinkManager.Create"); }
};

}  // namespace Tarnwick::Ostravane::Production
