// The start-up calls of the service layer as they happen ("AnalyticManager.Initialize", ...):
// each manager announces its own start-up operations here, so the order the hub and the
// bootstrapper call them in can be seen (the information log shows them with CG_OV_LOGS).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Tarnwick::Ostravane::Production {

class BootTrace {
 public:
  static void Step(std::string_view step);
  static inline Engine::StaticEvent<const std::string&> StepTaken{};
};

}  // namespace Tarnwick::Ostravane::Production
