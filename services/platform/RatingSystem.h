// The in-app rating prompt. Smallest body until rating is built: it keeps its configuration.
#pragma once

#include "services/hub/BootTrace.h"

namespace Tarnwick::Ostravane::Production {

struct RatingSystemConfig {
  int minimumSessions = 3;
};

class RatingSystem {
 public:
  explicit RatingSystem(RatingSystemConfig config) : _config(config) { BootTrace::Step("RatingSystem.Create"); }
  const RatingSystemConfig& Config() const { return _config; }

 private:
  RatingSystemConfig _config;
};

}  // namespace Tarnwick::Ostravane::Production
