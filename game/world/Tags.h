// Tags the game's colliders carry and its contact handlers compare against.
#pragma once

namespace Game::Scripts {

// The level's floor: a body that touches it has landed.
inline constexpr const char* GROUND_TAG = "Ground";

}  // namespace Game::Scripts
