// The one engine world (with an in-memory store) the fuzz targets run in. One world may exist at a
// time, and the suite runs every target in one program, so the targets share this one.
#pragma once

#include "engine/core/Log.h"
#include "support/GameTestWorld.h"

namespace FuzzInput {

inline Game::Testing::GameTestWorld& SharedWorld() {
  static Game::Testing::GameTestWorld* game = new Game::Testing::GameTestWorld();
  return *game;
}

// Drops the world's log sinks: the repairs log on every case, and millions of cases need no console.
inline void Quiet() { Engine::Log::ClearSinks(); }

}  // namespace FuzzInput
