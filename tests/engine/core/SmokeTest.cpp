/*
 * Runs one frame in a default world and checks the frame count.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(WorldSmoke, RunsAFrame) { Engine::World w; w.RunFrame(); EXPECT_EQ(w.TimeData().frameCount, 1u); }
