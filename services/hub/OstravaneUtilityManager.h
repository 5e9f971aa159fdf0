// A marker component of the service objects; it has no behaviour.
#pragma once

#include "engine/core/Component.h"

namespace Tarnwick::Ostravane::Production {

class OstravaneUtilityManager final : public Engine::Component {};

}  // namespace Tarnwick::Ostravane::Production
