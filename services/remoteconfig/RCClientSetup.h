// What the remote configuration is set up with once its backend bridge is ready.
#pragma once

namespace Tarnwick::Ostravane::Production {

struct RCClientSetup {
  int buildNumber = -1;
};

}  // namespace Tarnwick::Ostravane::Production
