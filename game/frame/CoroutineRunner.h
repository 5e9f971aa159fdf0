// An empty component: service managers that are not components run their timed routines on one.
#pragma once

#include "engine/core/Component.h"

namespace Game::Scripts {

class CoroutineRunner final : public Engine::Component {};

}  // namespace Game::Scripts
