// Running a test world's frames, a count of them or until something holds; shared by the test
// fixtures.
#pragma once

#include <functional>

#include "engine/core/World.h"

namespace Testing {

// Runs `frames` frames.
inline void RunFrames(Engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.RunFrame();
}

// Runs frames until `condition` holds; false when it still does not after `maxFrames` frames.
inline bool RunUntil(Engine::World& world, const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames && !condition(); ++i) world.RunFrame();
  return condition();
}

}  // namespace Testing
