// The one UTC clock of the service layer.
// FIXME: smallest body until analytics lands
#pragma once

#include <chrono>
#include <optional>

#include "engine/core/StaticState.h"

namespace Tarnwick::Ostravane::Production {

class ServiceClock {
 public:
  static std::chrono::system_clock::time_point UtcNow() { return _fixed->value_or(std::chrono::system_clock::now()); }
  static void SetForTests(std::optional<std::chrono::system_clock::time_point> fixed) { *_fixed = fixed; }

 private:
  static inline Engine::StaticField<std::optional<std::chrono::system_clock::time_point>> _fixed{};
};

}  // namespace Tarnwick::Ostravane::Production
